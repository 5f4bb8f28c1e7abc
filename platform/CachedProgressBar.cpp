#include "CachedProgressBar.h"

#include <QBackingStore>
#include <QEvent>
#include <QHashFunctions>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <algorithm>

CachedProgressBar::CachedProgressBar(QWidget* parent) : QProgressBar(parent) {
  keepsPictures_ = style()->name() == QLatin1String("fusion");
}

// The value enters Fusion's picture only through "started", "complete" and the fill width, which
// Fusion counts in whole logical pixels of the contents rectangle as below, at any pixel ratio.
CachedProgressBar::Fill CachedProgressBar::FillOf(int position) {
  if (contentsWidth_ < 0) {
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    contentsWidth_ = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this).width();
  }
  const qint64 low = minimum(), high = maximum();
  const qint64 steps = std::max<qint64>(1, high - low);
  return {(std::max<qint64>(position, low) - low) * contentsWidth_ / steps, position > low, position == high};
}

QString CachedProgressBar::text() const {
  return isTextVisible() ? QProgressBar::text() : QString();
}

QString CachedProgressBar::PictureKey(const QStyleOptionProgressBar& option) {
  // Put together by appending: arg() would parse a pattern at every paint.
  const Fill fill = FillOf(option.progress);
  QString key = QStringLiteral("morlu812-bar ");
  key.reserve(96);
  key += backgroundKey_;
  key += QLatin1Char(' ');
  key += QString::number(palette().cacheKey());
  key += QLatin1Char(' ');
  key += QString::number(uint(option.state));
  key += option.minimum == 0 && option.maximum == 0 ? QLatin1String(" b") : QLatin1String(" -");
  key += option.invertedAppearance ? QLatin1String("i ") : QLatin1String("- ");
  key += QString::number(fill.width);
  key += fill.started ? QLatin1String(" s") : QLatin1String(" -");
  key += fill.complete ? QLatin1Char('c') : QLatin1Char('-');
  if (option.textVisible) key += option.text;
  return key;
}

bool CachedProgressBar::HasBackground() const {
  return !background_.isNull() && mapTo(window(), QPoint(0, 0)) == backgroundAt_ &&
         background_.devicePixelRatio() == devicePixelRatioF() &&
         background_.size() == size() * devicePixelRatioF();
}

void CachedProgressBar::CaptureBackground() {
  captureQueued_ = false;
  if (!keepsPictures_ || !isVisible() || HasBackground()) return;
  QWidget* window = this->window();
  const QPoint at = mapTo(window, QPoint(0, 0));
  const qreal ratio = devicePixelRatioF();
  const QSize deviceSize = size() * ratio;

  // What the window paints there without this bar: the parents' backgrounds, frames and fills.
  // In the screen image's format, so that the bar blends onto it as it would there.
  QImage::Format format = QImage::Format_RGB32;
  if (QBackingStore* store = window->backingStore();
      store && store->paintDevice() && store->paintDevice()->devType() == QInternal::Image)
    format = static_cast<QImage*>(store->paintDevice())->format();
  QImage image(deviceSize, format);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::black);
  capturing_ = true;
  window->render(&image, QPoint(), QRegion(QRect(at, size())),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren);
  capturing_ = false;

  background_ = std::move(image);
  backgroundAt_ = at;
  // Bars of one size on the same background share their pictures.
  backgroundKey_ = QStringLiteral("%1x%2@%3#%4")
                       .arg(deviceSize.width())
                       .arg(deviceSize.height())
                       .arg(ratio)
                       .arg(qHashBits(background_.constBits(), size_t(background_.sizeInBytes())), 0, 16);
  // From now on the bar paints every pixel itself, and nothing under it needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  update();
}

void CachedProgressBar::ForgetBackground() {
  background_ = QImage();
  contentsWidth_ = -1;
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void CachedProgressBar::SetPosition(int position) {
  if (position == value()) return;
  const Fill before = FillOf(value());
  // setValue repaints at once, with a flush of its own, when the fill has moved far enough; hold
  // that back (the bar has no children, so the attribute alone does it) and let the window's next
  // paint take the bar along, when its picture changes.
  const bool held = testAttribute(Qt::WA_UpdatesDisabled);
  setAttribute(Qt::WA_UpdatesDisabled, true);
  setValue(position);
  setAttribute(Qt::WA_UpdatesDisabled, held);
  if (!keepsPictures_ || isTextVisible() || FillOf(value()) != before) update();
}

void CachedProgressBar::paintEvent(QPaintEvent* event) {
  if (capturing_) return;  // the background is being captured: the bar is not part of it
  if (!keepsPictures_ || !HasBackground()) {
    // Painted over the parents as QProgressBar is, until the background has been captured; that
    // renders the window, which cannot happen inside a paint.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    QProgressBar::paintEvent(event);
    if (keepsPictures_ && !captureQueued_) {
      captureQueued_ = true;
      QMetaObject::invokeMethod(this, &CachedProgressBar::CaptureBackground, Qt::QueuedConnection);
    }
    return;
  }
  QStyleOptionProgressBar option;
  initStyleOption(&option);
  const QString key = PictureKey(option);
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture)) {
    QImage image = background_.copy();
    {
      QPainter painter(&image);
      style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
    }
    picture = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, picture);
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture);
}

void CachedProgressBar::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::StyleChange: keepsPictures_ = style()->name() == QLatin1String("fusion"); [[fallthrough]];
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::FontChange:
    case QEvent::ParentChange: ForgetBackground(); break;
    default: break;
  }
  QProgressBar::changeEvent(event);
}

void CachedProgressBar::resizeEvent(QResizeEvent* event) {
  ForgetBackground();
  QProgressBar::resizeEvent(event);
}

void CachedProgressBar::moveEvent(QMoveEvent* event) {
  ForgetBackground();
  QProgressBar::moveEvent(event);
}
