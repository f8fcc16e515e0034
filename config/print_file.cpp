#include "config/print_file.hpp"

#include "state/groups.hpp"

namespace shorvex {

namespace {
class Discard final : public textio::Sink {
public:
    void put_record(std::string_view) override {}
};
}  // namespace

textio::Sink& print_file() {
    static Discard nowhere;
    if (textio::Stream* s = textio::unit(textio::Role::Print, a2cfg.U_PRT)) return *s;
    return nowhere;
}

}  // namespace shorvex
