// A button of the left navigation strip: white text under a large icon, one
// of a group in which the last one pressed stays down, and a red count badge
// in its top right corner (the update button shows the new versions there).
#pragma once

#include <QToolButton>

class NavButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int badgeCount READ badgeCount WRITE setBadgeCount NOTIFY badgeCountChanged)

public:
    NavButton(const QString &name, const QString &text, const QIcon &icon,
              QWidget *parent = nullptr);

    int badgeCount() const { return m_badgeCount; }
    // Zero hides the badge.
    void setBadgeCount(int count);

signals:
    void badgeCountChanged(int count);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_badgeCount = 0;
};
