#pragma once

#include "SoakJournal.h"
#include "Core/Dispatch/RunLoop.h"
#include "Core/ZuvoLogger/LogDestination.h"

namespace zuvo::soak {

/// The kit's log lines into the storm's journal, stamped on the main loop's clock.
class JournalLogDestination final : public LogDestination {
public:
    JournalLogDestination(SoakJournal& journal, const dispatch::RunLoop& loop, LogLevel level)
        : LogDestination("  log %s %p: %m", level), journal_(journal), loop_(loop) {}

    void process(const std::string& line, LogLevel) override { journal_.add(loop_.now(), line); }

private:
    SoakJournal& journal_;
    const dispatch::RunLoop& loop_;
};

}  // namespace zuvo::soak
