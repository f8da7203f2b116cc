#include "ui/nav_button.h"

#include <QPainter>

namespace {
// Tomato with a red border under the mouse, light salmon while down.
const char *const navStyle =
    "QToolButton { color: white; background: transparent;"
    " border: 1px solid transparent; border-radius: 3px; padding: 3px; }"
    "QToolButton:checked { background-color: #FFA07A; }"
    "QToolButton:hover { background-color: #FF6347; border: 1px solid red; }";
}  // namespace

NavButton::NavButton(const QString &name, const QString &text, const QIcon &icon,
                     QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(text);
    setIcon(icon);
    setIconSize(QSize(32, 32));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(64);
    setStyleSheet(QLatin1String(navStyle));
    // A style sheet sets fonts only when the widget is polished, not when it
    // changes state, so the bold text of the pressed button is set here.
    connect(this, &QToolButton::toggled, this, [this](bool down) {
        QFont bold = font();
        bold.setBold(down);
        setFont(bold);
    });
}

void NavButton::setBadgeCount(int count)
{
    if (count == m_badgeCount)
        return;
    m_badgeCount = count;
    update();
    emit badgeCountChanged(count);
}

void NavButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (m_badgeCount <= 0)
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int diameter = 18;
    const QRect badge(width() - diameter - 2, 2, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::red));
    painter.drawEllipse(badge);

    QFont digits = font();
    digits.setBold(true);
    digits.setPixelSize(11);
    painter.setFont(digits);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, QString::number(m_badgeCount));
}
