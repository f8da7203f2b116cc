// The site plan drawn from the engine's reading: outlines shaded by height,
// walls, vegetation, reflectors, sources by kind with their ids, observation
// points, the receptor grid, and the calculation radius around the chosen
// source. Wheel zooms around the pointer, a drag pans, a click chooses.
#pragma once

#include <QPointF>
#include <QVector>
#include <QWidget>

#include <memory>
#include <optional>

#include "core/plan_viewport.h"
#include "core/site_plan.h"

class SitePlanView : public QWidget {
    Q_OBJECT

public:
    explicit SitePlanView(QWidget *parent = nullptr);

    // A new reading. The first plan (and a plan of another site) is fitted
    // into view; later ones keep the user's zoom and position.
    void setPlan(std::shared_ptr<const SitePlan> plan);
    const SitePlan *plan() const { return m_plan.get(); }
    std::shared_ptr<const SitePlan> sharedPlan() const { return m_plan; }

    // The elements drawn highlighted (a click, or the editor's caret line).
    void setHighlighted(const QVector<int> &elements);
    const QVector<int> &highlighted() const { return m_highlighted; }

    void fitToSite();
    // Moves the plan by `delta_px`, as a drag does.
    void panBy(QPointF delta_px);
    const PlanViewport &viewport() const { return m_view; }
    // The EOV point under the pointer, while it is over the plan.
    std::optional<QPointF> pointer_m() const { return m_pointer; }

signals:
    // A click on an element: its index in the plan.
    void elementActivated(int element);
    void pointerMoved();
    void highlightChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int elementUnder(QPointF point_px) const;

    std::shared_ptr<const SitePlan> m_plan;
    QVector<int> m_highlighted;
    PlanViewport m_view;
    bool m_fitted = false;
    std::optional<QPointF> m_pointer;
    std::optional<QPointF> m_pressAt;
    QPointF m_lastDrag;
    bool m_dragging = false;
};
