#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"
#include "textio/listout.hpp"
#include "textio/streams.hpp"

namespace shorvex::textio {
namespace {

std::string next(Stream& s) {
    std::string r;
    return s.read_record(r) == GetStatus::Ok ? r : "<end>";
}

TEST(Streams, OpenRules) {
    testing::ScratchDir dir;
    // A missing file is created empty.
    ASSERT_TRUE(open_unit(Role::WaterLevel, 3, "levels.dat"));
    EXPECT_TRUE(file_exists("levels.dat"));
    EXPECT_EQ(next(*unit(Role::WaterLevel, 3)), "<end>");
    close_unit(Role::WaterLevel, 3);
    EXPECT_EQ(unit(Role::WaterLevel, 3), nullptr);

    // A missing directory is not created.
    EXPECT_FALSE(open_unit(Role::Print, 2, "no/such/dir/run.prt"));
    EXPECT_EQ(unit(Role::Print, 2), nullptr);
    EXPECT_FALSE(file_exists("no"));

    // The same name again keeps the connection and its position; trailing
    // blanks of a name do not count.
    dir.write("a.dat", "1\n2\n3\n");
    dir.write("b.dat", "x\n");
    ASSERT_TRUE(open_unit(Role::InitialShoreline, 4, "a.dat"));
    Stream* s = unit(Role::InitialShoreline, 4);
    EXPECT_EQ(next(*s), "1");
    ASSERT_TRUE(open_unit(Role::InitialShoreline, 4, "a.dat     "));
    EXPECT_EQ(unit(Role::InitialShoreline, 4), s);
    EXPECT_EQ(next(*s), "2");
    // Another name on the same unit closes the first file.
    ASSERT_TRUE(open_unit(Role::InitialShoreline, 4, "b.dat"));
    EXPECT_EQ(next(*unit(Role::InitialShoreline, 4)), "x");
    close_all();
}

TEST(Streams, RolesDoNotShareStreams) {
    testing::ScratchDir dir;
    dir.write("w.dat", "1\n2\n");
    // Colliding unit numbers of different roles are different streams.
    ASSERT_TRUE(open_unit(Role::WaveConstant, 103, "w.dat"));
    ASSERT_TRUE(open_unit(Role::InletVolume, 103, "inlet.irv"));
    EXPECT_NE(unit(Role::WaveConstant, 103), unit(Role::InletVolume, 103));
    // A file another role has open is refused; two units of one role may read one file.
    EXPECT_FALSE(open_unit(Role::Print, 2, "w.dat"));
    EXPECT_FALSE(open_unit(Role::Print, 2, "./w.dat"));
    ASSERT_TRUE(open_unit(Role::WaveConstant, 104, "w.dat"));
    EXPECT_EQ(next(*unit(Role::WaveConstant, 103)), "1");
    EXPECT_EQ(next(*unit(Role::WaveConstant, 104)), "1");
    close_all();
}

TEST(Streams, RewindBackspaceAndWrites) {
    testing::ScratchDir dir;
    dir.write("r.dat", "first\nsecond\nthird\n");
    ASSERT_TRUE(open_unit(Role::Result, 10, "r.dat"));
    Stream& s = *unit(Role::Result, 10);
    EXPECT_EQ(next(s), "first");
    EXPECT_EQ(next(s), "second");
    s.backspace();
    EXPECT_EQ(next(s), "second");  // re-read after stepping back
    s.backspace();
    s.backspace();
    EXPECT_EQ(next(s), "first");
    // A write replaces whatever followed the position.
    s.put_record("new");
    s.flush();
    EXPECT_EQ(dir.read("r.dat"), "first\nnew\n");
    s.put_record("more");
    s.rewind();
    EXPECT_EQ(next(s), "first");
    EXPECT_EQ(next(s), "new");
    EXPECT_EQ(next(s), "more");
    EXPECT_EQ(next(s), "<end>");
    s.backspace();
    EXPECT_EQ(next(s), "more");
    close_all();
    EXPECT_EQ(dir.read("r.dat"), "first\nnew\nmore\n");
}

TEST(Streams, ByteOrderMarkAndCarriageReturnsAreNotPartOfARecord) {
    testing::ScratchDir dir;
    dir.write("bom.dat", "\xEF\xBB\xBF" "1 2\r\r\n\xEF\xBB\xBF" "x\r\n3\r\r\r");
    ASSERT_TRUE(open_unit(Role::WaveDated, 201, "bom.dat"));
    Stream& s = *unit(Role::WaveDated, 201);
    EXPECT_EQ(next(s), "1 2");
    EXPECT_EQ(next(s), "\xEF\xBB\xBF" "x");  // only at the start of the file
    EXPECT_EQ(next(s), "3");
    s.rewind();
    EXPECT_EQ(next(s), "1 2");
    s.backspace();
    EXPECT_EQ(next(s), "1 2");
    close_all();
}

TEST(Streams, NamesThePlatformWouldReadOtherwiseAreRefused) {
    testing::ScratchDir dir;
    using namespace std::string_literals;
    for (const std::string& name : {"be\0ach.dat"s, "be\nach.dat"s, "be\tach.dat"s, "be\x7f" "ach.dat"s}) {
        EXPECT_FALSE(open_unit(Role::InitialShoreline, 4, name));
        EXPECT_EQ(open_failure_reason(), "");
        EXPECT_FALSE(file_exists(name));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "be"));
    dir.write("be", "");
    EXPECT_FALSE(file_exists("be\0ach.dat"s));
    // A refusal of the platform comes with its reason.
    EXPECT_FALSE(open_unit(Role::Print, 2, "missing/run.prt"));
    EXPECT_EQ(open_failure_reason(), "No such file or directory");
    ASSERT_TRUE(open_unit(Role::Print, 2, "run.prt"));
    EXPECT_EQ(open_failure_reason(), "");
    close_all();
}

TEST(Streams, EveryStopFlushesAndClosesFiles) {
    testing::ScratchDir dir;
    const auto r = testing::run_in_child([] {
        open_unit(Role::Print, 2, "run.prt");
        list(*unit(Role::Print, 2)) << "kept";
        stop_run(1);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(dir.read("run.prt"), " kept\n");

    const auto o = testing::run_in_child([] { fail_open("missing/x.dat", "No such file or directory"); });
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_EQ(o.out, " Cannot open file missing/x.dat: No such file or directory\n");
}

}  // namespace
}  // namespace shorvex::textio
