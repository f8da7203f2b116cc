/*
 * Builds the site plan tab from a toolbar, a warning line and the SitePlanView. The toolbar holds
 * the fit and own-window buttons, the chosen element's summary and the pointer's coordinates. The
 * view's pointer and highlight signals refill the two labels, and its element clicks are passed on
 * outward. The view can be moved into a PlanWindow and back again. m_window is non-null exactly
 * while it is there, and m_elsewhere stands in its place on the tab meanwhile.
 */
#include "ui/site_plan_panel.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/notice_style.h"
#include "ui/site_plan_view.h"

namespace {

// The plan's own window gives the plan back when it is closed.
class PlanWindow : public QWidget {
public:
    // The callback runs on every close, whether from the title bar or elsewhere. The panel passes
    // backFromOwnWindow here.
    explicit PlanWindow(std::function<void()> closed) : m_closed(std::move(closed))
    {
        setObjectName(QStringLiteral("HelyszinrajzAblak"));
        setWindowTitle(QStringLiteral("Helyszínrajz"));
        resize(900, 700);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        if (m_closed)
            m_closed();
    }

private:
    std::function<void()> m_closed;
};

// Uses a Hungarian decimal comma and one decimal, e.g. 12.34 → "12,3".
QString metres(double value)
{
    return QLocale(QLocale::Hungarian).toString(value, 'f', 1);
}

}  // namespace

SitePlanPanel::SitePlanPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsHelyszinrajz"));
    auto *fit = new QPushButton(QStringLiteral("Teljes nézet"), this);
    fit->setObjectName(QStringLiteral("sbTeljesNezet"));
    m_ownWindowButton = new QPushButton(QStringLiteral("Külön ablakban"), this);
    m_ownWindowButton->setObjectName(QStringLiteral("sbKulonAblak"));
    m_coordinates = new QLabel(this);
    m_coordinates->setObjectName(QStringLiteral("lbKoordinatak"));
    m_chosen = new QLabel(this);
    m_chosen->setObjectName(QStringLiteral("lbKivalasztott"));
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(fit);
    bar->addWidget(m_ownWindowButton);
    bar->addSpacing(12);
    bar->addWidget(m_chosen);
    bar->addStretch(1);
    bar->addWidget(m_coordinates);

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("lbHelyszinrajzAllapot"));
    m_notice->setWordWrap(true);
    m_notice->setMargin(4);
    m_notice->setStyleSheet(warningNoticeStyle());
    // The line stays hidden until keepPlanDespite shows it; showPlan and clear hide it again.
    m_notice->hide();

    m_view = new SitePlanView(this);
    m_elsewhere = new QLabel(QStringLiteral("A helyszínrajz külön ablakban látható."), this);
    m_elsewhere->setAlignment(Qt::AlignCenter);
    m_elsewhere->hide();
    // Holds both the view and the placeholder, but only one of them is visible at a time.
    m_viewPlace = new QVBoxLayout;
    m_viewPlace->setContentsMargins(0, 0, 0, 0);
    m_viewPlace->addWidget(m_view, 1);
    m_viewPlace->addWidget(m_elsewhere, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_notice);
    layout->addLayout(m_viewPlace, 1);

    connect(fit, &QPushButton::clicked, m_view, &SitePlanView::fitToSite);
    // The same button both sends the plan out and brings it back, depending on whether the window
    // exists.
    connect(m_ownWindowButton, &QPushButton::clicked, this, [this] {
        if (m_window)
            backFromOwnWindow();
        else
            toOwnWindow();
    });
    connect(m_view, &SitePlanView::pointerMoved, this, &SitePlanPanel::showCoordinates);
    connect(m_view, &SitePlanView::highlightChanged, this, &SitePlanPanel::showChosen);
    connect(m_view, &SitePlanView::elementActivated, this, &SitePlanPanel::elementActivated);
}

// PlanWindow is created without a parent, so Qt's parent ownership would never delete it.
SitePlanPanel::~SitePlanPanel()
{
    // The view may live in the plan's own window; it goes with the panel.
    delete m_window;
}

void SitePlanPanel::showPlan(std::shared_ptr<const SitePlan> plan)
{
    m_view->setPlan(std::move(plan));
    m_notice->hide();
}

void SitePlanPanel::keepPlanDespite(int errorLine, const QString &errorFile)
{
    const QString where =
        errorFile.isEmpty()
            ? QStringLiteral("a(z) %1. sorban").arg(errorLine)
            : QStringLiteral("a(z) %1 fájl %2. sorában").arg(QFileInfo(errorFile).fileName()).arg(errorLine);
    // The wording depends on whether an earlier plan is still on view or there is none yet to
    // keep.
    m_notice->setText(
        m_view->plan()
            ? QStringLiteral("A bemenet hibás (%1): a helyszínrajz a legutóbbi hibátlan "
                             "változatot mutatja.")
                  .arg(where)
            : QStringLiteral("A bemenet hibás (%1): a helyszínrajz a hiba javítása után "
                             "jelenik meg.")
                  .arg(where));
    m_notice->show();
}

void SitePlanPanel::clear()
{
    m_view->setPlan(nullptr);
    m_notice->hide();
}

void SitePlanPanel::showCoordinates()
{
    const std::optional<QPointF> at = m_view->pointer_m();
    m_coordinates->setText(at ? QStringLiteral("EOV  X: %1 m   Y: %2 m")
                                    .arg(metres(at->x()), metres(at->y()))
                              : QString());
}

void SitePlanPanel::showChosen()
{
    const SitePlan *plan = m_view->plan();
    // With no plan or nothing highlighted, the label is emptied.
    if (!plan || m_view->highlighted().isEmpty()) {
        m_chosen->clear();
        return;
    }
    // Only the first highlighted element is described.
    const PlanElement &first = plan->elements.at(m_view->highlighted().first());
    QString text = planElementSummary(first);
    // The calculation radius is added only for the four source kinds, and only when it is
    // positive.
    const bool source = first.kind == PlanKind::pointSource || first.kind == PlanKind::lineSource ||
                        first.kind == PlanKind::areaSource || first.kind == PlanKind::facadeSource;
    if (source && plan->calcRadius_m > 0)
        text += QStringLiteral("; számítási körzet: %1 m").arg(metres(plan->calcRadius_m));
    m_chosen->setText(text);
}

void SitePlanPanel::toOwnWindow()
{
    // Closing the window brings the view back through the same path the button uses.
    m_window = new PlanWindow([this] { backFromOwnWindow(); });
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the view to the window's layout takes it off the tab.
    layout->addWidget(m_view);
    m_elsewhere->show();
    m_ownWindowButton->setText(QStringLiteral("Vissza a fülre"));
    m_window->show();
}

void SitePlanPanel::backFromOwnWindow()
{
    // Both the button and the window's close lead here, so a second call finds no window and does
    // nothing.
    if (!m_window)
        return;
    QWidget *window = m_window;
    m_window = nullptr;
    // The view goes back to the tab before the window is deleted; left in the window, it would be
    // deleted with it.
    m_viewPlace->insertWidget(0, m_view, 1);
    m_view->show();
    m_elsewhere->hide();
    m_ownWindowButton->setText(QStringLiteral("Külön ablakban"));
    window->hide();
    // The window is deleted later rather than now, because this may run inside that window's own
    // closeEvent.
    window->deleteLater();
}
