// A sink that keeps the records written to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textio/streams.hpp"

namespace shorvex::testing {

class CaptureSink final : public textio::Sink {
public:
    void put_record(std::string_view record) override { lines.emplace_back(record); }
    std::vector<std::string> lines;
};

}  // namespace shorvex::testing
