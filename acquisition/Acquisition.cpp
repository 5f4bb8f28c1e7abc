#include "Acquisition.h"

namespace {

constexpr int kPresencePeriodMs = 1000;
constexpr int kStartPeriodMs = 1000;  // until a subscriber sets the pace it needs

}  // namespace

Acquisition::Acquisition(BoxLink& link, QObject* parent)
    : QObject(parent),
      link_(link),
      presence_(kPresencePeriodMs, false, this),
      live_(kStartPeriodMs, false, this),
      time_(kStartPeriodMs, false, this),
      xy_(kStartPeriodMs, false, this) {
  presence_.setObjectName(QStringLiteral("presencePace"));
  live_.setObjectName(QStringLiteral("livePace"));
  time_.setObjectName(QStringLiteral("timePace"));
  xy_.setObjectName(QStringLiteral("xyPace"));
  connect(&presence_, &ReadingPace::Tick, this, &Acquisition::CheckPresence);
  connect(&live_, &ReadingPace::Tick, this, &Acquisition::ReadLive);
  connect(&time_, &ReadingPace::Tick, this, &Acquisition::ReadForTime);
  connect(&xy_, &ReadingPace::Tick, this, &Acquisition::ReadForXy);
}

void Acquisition::CheckPresence() {
  link_.ReadDescriptor();
  present_ = link_.CheckPresence();
  const BoxResult<std::int32_t> error = link_.LastError();
  emit PresenceChecked(present_, error ? *error : 0);
}

void Acquisition::ReadLive() {
  if (!present_) return;
  emit LiveReading(link_.ReadChannels());
}

void Acquisition::ReadForTime() {
  emit TimeReading(link_.ReadChannels());
}

void Acquisition::ReadForXy() {
  emit XyReading(link_.ReadChannels());
}
