// The "Helyszínrajz" tab: the plan, its buttons, the EOV coordinates under
// the pointer and whether the plan shows the text as it is now. The plan can
// move into a window of its own, beside the editor, and back.
#pragma once

#include <QWidget>

#include <memory>

#include "core/site_plan.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class SitePlanView;

class SitePlanPanel : public QWidget {
    Q_OBJECT

public:
    explicit SitePlanPanel(QWidget *parent = nullptr);
    ~SitePlanPanel() override;

    SitePlanView *view() const { return m_view; }
    // A clean reading's plan: shown, and any notice taken away.
    void showPlan(std::shared_ptr<const SitePlan> plan);
    // The text does not read: the last good plan stays, saying why.
    void keepPlanDespite(int errorLine, const QString &errorFile);
    // Another project: nothing of the previous one stays.
    void clear();
    bool inOwnWindow() const { return m_window != nullptr; }

signals:
    void elementActivated(int element);

private:
    void showCoordinates();
    void showChosen();
    void toOwnWindow();
    void backFromOwnWindow();

    SitePlanView *m_view = nullptr;
    QVBoxLayout *m_viewPlace = nullptr;
    QLabel *m_coordinates = nullptr;
    QLabel *m_chosen = nullptr;
    QLabel *m_notice = nullptr;
    QLabel *m_elsewhere = nullptr;
    QPushButton *m_ownWindowButton = nullptr;
    QWidget *m_window = nullptr;
};
