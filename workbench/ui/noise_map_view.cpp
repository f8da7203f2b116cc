#include "ui/noise_map_view.h"

#include <QImageReader>
#include <QPainter>

NoiseMapView::NoiseMapView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgZajterkep"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

bool NoiseMapView::load(const QString &path)
{
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        clearPicture();
        return false;
    }
    m_picture = picture;
    m_path = path;
    update();
    return true;
}

void NoiseMapView::clearPicture()
{
    m_picture = QImage();
    m_path.clear();
    update();
}

QRect NoiseMapView::pictureRect() const
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return {};
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void NoiseMapView::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}
