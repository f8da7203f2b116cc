// The two strips above every page: a small bold line (on the input and
// calculation pages it names the project and whether it was changed) and the
// page's title in large pale golden letters on a maroon band with its icon.
#pragma once

#include <QWidget>

class QLabel;

class PageHeader : public QWidget {
    Q_OBJECT

public:
    PageHeader(const QIcon &icon, const QString &smallText, const QString &largeText,
               QWidget *parent = nullptr);

    void setSmallText(const QString &text);
    QString smallText() const;

private:
    QLabel *lbKisFejlec;
    QLabel *lbNagyFejlec;
};
