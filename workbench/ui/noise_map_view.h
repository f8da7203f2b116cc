// The noise map picture on its output tab, as large as the tab allows
// without distorting it.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class NoiseMapView : public QWidget {
    Q_OBJECT

public:
    explicit NoiseMapView(QWidget *parent = nullptr);

    // False, and nothing shown, when the file is not a picture Qt can read.
    bool load(const QString &path);
    void clearPicture();

    const QImage &picture() const { return m_picture; }
    const QString &path() const { return m_path; }
    // Where the picture is drawn in the widget now.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    QString m_path;
};
