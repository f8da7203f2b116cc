#include "ui/page_header.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/preferred_font.h"

PageHeader::PageHeader(const QIcon &icon, const QString &smallText, const QString &largeText,
                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PageHeader"));

    lbKisFejlec = new QLabel(smallText, this);
    lbKisFejlec->setObjectName(QStringLiteral("lbKisFejlec"));
    // A file name is shown as it is, even one that looks like markup.
    lbKisFejlec->setTextFormat(Qt::PlainText);
    // A fixed height keeps the strip the same on every page, whether or not it has text.
    lbKisFejlec->setFixedHeight(25);
    lbKisFejlec->setContentsMargins(6, 0, 6, 0);
    QFont smallFont = lbKisFejlec->font();
    smallFont.setBold(true);
    lbKisFejlec->setFont(smallFont);

    auto *band = new QFrame(this);
    band->setFixedHeight(41);
    // Without auto-fill the band's Window colour would never be painted, and the band would show
    // whatever lies behind it.
    band->setAutoFillBackground(true);
    QPalette bandColours = band->palette();
    bandColours.setColor(QPalette::Window, QColor(0x80, 0x00, 0x00));
    // The title label is a child of the band, so it takes this pale text colour from the band's
    // palette.
    bandColours.setColor(QPalette::WindowText, QColor(0xEE, 0xE8, 0xAA));
    band->setPalette(bandColours);

    auto *iconLabel = new QLabel(band);
    iconLabel->setPixmap(icon.pixmap(32, 32));
    iconLabel->setFixedSize(32, 32);

    lbNagyFejlec = new QLabel(largeText, band);
    lbNagyFejlec->setObjectName(QStringLiteral("lbNagyFejlec"));
    lbNagyFejlec->setTextFormat(Qt::PlainText);
    // Falls back to the system's general font when Verdana is not installed.
    QFont largeFont = preferredFont(QStringLiteral("Verdana"), QFontDatabase::GeneralFont);
    largeFont.setBold(true);
    largeFont.setPointSize(14);
    lbNagyFejlec->setFont(largeFont);

    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(6, 0, 6, 0);
    bandLayout->setSpacing(8);
    bandLayout->addWidget(iconLabel);
    // A stretch of 1 lets the title take the remaining width, which keeps the icon at the left
    // edge.
    bandLayout->addWidget(lbNagyFejlec, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lbKisFejlec);
    layout->addWidget(band);
}

void PageHeader::setSmallText(const QString &text)
{
    lbKisFejlec->setText(text);
}

QString PageHeader::smallText() const
{
    return lbKisFejlec->text();
}
