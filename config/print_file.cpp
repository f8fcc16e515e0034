/*
 * Routes log records: print_file returns the open print unit, or else a sink that drops records;
 * print_file_and_console looks that choice up again for each record, then also writes it to the
 * console.
 */
#include "config/print_file.hpp"

#include "state/groups.hpp"

namespace shorvex {

namespace {

class Discard final : public textio::Sink {
public:
    void put_record(std::string_view) override {}
};

class Both final : public textio::Sink {
public:
    void put_record(std::string_view record) override {
        print_file().put_record(record);
        textio::console().put_record(record);
    }
};

}  // namespace

textio::Sink& print_file() {
    static Discard nowhere;
    if (textio::Stream* s = textio::unit(textio::Role::Print, a2cfg.U_PRT)) return *s;
    return nowhere;
}

textio::Sink& print_file_and_console() {
    static Both both;
    return both;
}

}  // namespace shorvex
