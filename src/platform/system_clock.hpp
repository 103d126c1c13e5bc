// The system's local time, and real pauses.
#pragma once
#include "core/clock_source.hpp"

namespace korvelda::platform {

class SystemClock : public ClockSource {
  public:
    LocalTime now() override;
    void pause(int ms) override;
};

}  // namespace korvelda::platform
