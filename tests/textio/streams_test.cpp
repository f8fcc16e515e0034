#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
    // A missing input file is not created.
    EXPECT_FALSE(open_unit(Role::WaterLevel, 3, "levels.dat"));
    EXPECT_EQ(open_failure_reason(), "No such file or directory");
    EXPECT_FALSE(file_exists("levels.dat"));
    EXPECT_EQ(unit(Role::WaterLevel, 3), nullptr);

    // A missing directory is not created.
    EXPECT_FALSE(open_unit(Role::Print, 2, "no/such/dir/run.prt"));
    EXPECT_EQ(unit(Role::Print, 2), nullptr);
    EXPECT_FALSE(file_exists("no"));

    // An empty name is no file.
    EXPECT_FALSE(open_unit(Role::Result, 10, "   "));
    EXPECT_EQ(open_failure_reason(), "no file name given");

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
    // Reading never changes an input file.
    EXPECT_EQ(dir.read("a.dat"), "1\n2\n3\n");
}

// An output file is written from its start: an earlier run's records are
// gone at the open, before anything new is written.  A file that cannot be
// written (read-only) is refused at the open and keeps what it holds.
TEST(Streams, OutputFilesStartEmpty) {
    testing::ScratchDir dir;
    dir.write("old.slo", "first run\nsecond record\n");
    ASSERT_TRUE(open_unit(Role::Result, 10, "old.slo"));
    EXPECT_EQ(dir.read("old.slo"), "");
    close_all();

    dir.write("kept.slo", "first run\n");
    std::filesystem::permissions(dir.path() / "kept.slo", std::filesystem::perms::owner_read);
    // Root may write a read-only file: the child goes without that power.
    const auto c = testing::run_in_child([] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        if (syscall(SYS_capget, &header, caps) != 0) std::_Exit(125);
        caps[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        if (syscall(SYS_capset, &header, caps) != 0) std::_Exit(125);
        const bool opened = open_unit(Role::Result, 10, "kept.slo");
        std::_Exit(!opened && open_failure_reason() == "Permission denied" ? 0 : 1);
    });
    if (c.exit_code == 125) GTEST_SKIP() << "cannot drop the power to write read-only files";
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_EQ(dir.read("kept.slo"), "first run\n");

    // Refused for want of descriptors: the file keeps what it holds, and a
    // file the open created is gone again.
    dir.write("full.slo", "first run\n");
    const auto few = testing::run_in_child([] {
        struct rlimit rl {64, 64};
        if (setrlimit(RLIMIT_NOFILE, &rl) != 0) std::_Exit(125);
        std::vector<int> taken;
        for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);
        for (int k = 0; k < 3 && !taken.empty(); ++k) {
            close(taken.back());
            taken.pop_back();
        }
        const bool old_refused = !open_unit(Role::Result, 10, "full.slo");
        const bool new_refused = !open_unit(Role::Result, 11, "new.slo");
        std::_Exit(old_refused && new_refused && open_failure_reason() == "Too many open files" ? 0 : 1);
    });
    EXPECT_EQ(few.exit_code, 0);
    EXPECT_EQ(dir.read("full.slo"), "first run\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.slo"));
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
    ASSERT_TRUE(open_unit(Role::Result, 10, "r.dat"));
    Stream& s = *unit(Role::Result, 10);
    s.put_record("first");
    s.put_record("second");
    s.put_record("third");
    s.rewind();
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

// A value that cannot be read is named with the line that holds it: the line
// count follows every read, step back and rewind, and a last line without a
// line end.
TEST(Streams, TheLineNumberFollowsThePosition) {
    testing::ScratchDir dir;
    dir.write("w.dat", "one\ntwo\nthree\nfour");
    ASSERT_TRUE(open_unit(Role::WaveDated, 201, "w.dat"));
    Stream& s = *unit(Role::WaveDated, 201);
    EXPECT_EQ(s.line_number(), 0);
    s.backspace();
    EXPECT_EQ(s.line_number(), 0);
    for (const char* line : {"one", "two", "three"}) EXPECT_EQ(next(s), line);
    EXPECT_EQ(s.line_number(), 3);
    s.backspace();
    EXPECT_EQ(s.line_number(), 2);
    EXPECT_EQ(next(s), "three");
    EXPECT_EQ(next(s), "four");
    EXPECT_EQ(s.line_number(), 4);
    EXPECT_EQ(next(s), "<end>");
    EXPECT_EQ(s.line_number(), 4);
    s.backspace();
    EXPECT_EQ(s.line_number(), 3);
    EXPECT_EQ(next(s), "four");
    s.rewind();
    EXPECT_EQ(s.line_number(), 0);
    EXPECT_EQ(next(s), "one");
    EXPECT_EQ(s.line_number(), 1);
    close_all();
}

// A refusal of a read ends the process, so the reads run in a child: a fault
// here fails this test alone, not the whole run of the tests.
TEST(Streams, ByteOrderMarkAndCarriageReturnsAreNotPartOfARecord) {
    testing::ScratchDir dir;
    dir.write("bom.dat", "\xEF\xBB\xBF" "1 2\r\r\n\xEF\xBB\xBF" "x\r\n3\r\r\r");
    const auto r = testing::run_in_child([] {
        ASSERT_TRUE(open_unit(Role::WaveDated, 201, "bom.dat"));
        Stream& s = *unit(Role::WaveDated, 201);
        std::string records = next(s) + "|";
        records += next(s) + "|";
        records += next(s) + "|";
        s.rewind();
        records += next(s) + "|";
        s.backspace();
        records += next(s) + "|";
        close_all();
        std::fputs(records.c_str(), stdout);
    });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    // The mark is skipped only at the start of the file.
    EXPECT_EQ(r.out, "1 2|\xEF\xBB\xBF" "x|3|1 2|1 2|");
}

// Lines end in LF or CR LF (any number of CRs before the LF, or at the end
// of the file): a CR anywhere else in a line stops the run at the read of
// that line, naming the file and the line, with status 2, or 1 for the
// control file, whose reader stops so on every line it cannot read.
TEST(Streams, ACarriageReturnWithinALineStopsTheRunAtThatLine) {
    struct Case {
        const char* what;
        Role role;
        std::string content;
        int status;
        std::string last;  // the console's last line
    };
    const std::string kWithin = "a carriage return within the line; lines end in LF or CR LF";
    const Case cases[] = {
        {"a CR alone ends the first line", Role::WaveDated, "1 2\r3 4\n", 2, " Cannot read file cr.dat: line 1: " + kWithin},
        {"a CR between two values of the last line", Role::Config, "1 2\r\r\n3\r4", 2,
         " Cannot read file cr.dat: line 2: " + kWithin},
        {"a CR before the blanks at the end of a line", Role::WaterLevel, "1\n2\n3\r \n", 2,
         " Cannot read file cr.dat: line 3: " + kWithin},
        {"the control file", Role::Control, "1\r2\n", 1, " Cannot read file cr.dat: line 1: " + kWithin},
        {"CRs before every line end and at the end of the file", Role::Control, "1\r\r\n\r\n2\r", 0, " 1||2|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScratchDir dir;
        dir.write("cr.dat", c.content);
        const auto r = testing::run_in_child([role = c.role] {
            ASSERT_TRUE(open_unit(role, 201, "cr.dat"));
            std::string records;
            std::string record;
            while (unit(role, 201)->read_record(record) == GetStatus::Ok) records += record + "|";
            list(console()) << records;
            close_all();
        });
        EXPECT_EQ(r.exit_code, c.status) << r.out;
        EXPECT_TRUE(r.out.ends_with(c.last + "\n")) << r.out;
    }
}

TEST(Streams, NamesThePlatformWouldReadOtherwiseAreRefused) {
    testing::ScratchDir dir;
    using namespace std::string_literals;
    for (const std::string& name : {"be\0ach.dat"s, "be\nach.dat"s, "be\tach.dat"s, "be\x7f" "ach.dat"s}) {
        EXPECT_FALSE(open_unit(Role::Print, 2, name));
        EXPECT_EQ(open_failure_reason(), "the name holds a control character");
        EXPECT_FALSE(file_exists(name));
        EXPECT_EQ(printable_name(name), "be?ach.dat");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "be"));
    dir.write("be", "");
    EXPECT_FALSE(file_exists("be\0ach.dat"s));
    // A refusal of the platform comes with its reason.
    EXPECT_FALSE(open_unit(Role::Print, 2, "missing/run.prt"));
    EXPECT_EQ(open_failure_reason(), "No such file or directory");
    ASSERT_TRUE(open_unit(Role::Print, 2, "run.prt"));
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

// A write that fails (a full disk, the file-size limit) ends the run with
// status 2 naming the file and the reason, after closing every other stream:
// what they hold is written out.
TEST(Streams, FailedWritesEndTheRun) {
    struct Row {
        const char* what;
        const char* file;
        rlim_t size_limit;
        const char* reason;
    };
    const Row rows[] = {
        {"always-full device", "/dev/full", RLIM_INFINITY, "No space left on device"},
        {"file-size limit", "big.slo", 10000, "File too large"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const std::string file = r.file;
        const rlim_t limit = r.size_limit;
        const auto c = testing::run_in_child([&] {
            start_process();
            if (limit != RLIM_INFINITY) {
                struct rlimit rl {limit, limit};
                setrlimit(RLIMIT_FSIZE, &rl);
            }
            ASSERT_TRUE(open_unit(Role::Print, 2, "run.prt"));
            list(*unit(Role::Print, 2)) << "kept";
            ASSERT_TRUE(open_unit(Role::Result, 10, file));
            for (int k = 0; k < 100000; ++k) unit(Role::Result, 10)->put_record("one record of the results");
            stop_run(0);
        });
        EXPECT_EQ(c.exit_code, 2);
        const std::string said = " Cannot write file " + file + ": " + r.reason + "\n";
        EXPECT_EQ(c.out, said);
        // What the print file held is written out, and it says why the run stopped.
        EXPECT_EQ(dir.read("run.prt"), " kept\n" + said);
    }
}

// What a stream still holds when it is closed goes out then; a failure there
// is reported like any failed write, and a normal end becomes status 2.
TEST(Streams, FailedClosesAreReported) {
    const auto closing_one = testing::run_in_child([] {
        ASSERT_TRUE(open_unit(Role::Result, 10, "/dev/full"));
        unit(Role::Result, 10)->put_record("short");
        close_unit(Role::Result, 10);
        stop_run(0);
    });
    EXPECT_EQ(closing_one.exit_code, 2);
    EXPECT_EQ(closing_one.out, " Cannot write file /dev/full: No space left on device\n");

    const auto at_the_end = testing::run_in_child([] {
        ASSERT_TRUE(open_unit(Role::Print, 2, "/dev/full"));
        list(*unit(Role::Print, 2)) << "short";
        stop_run(0);
    });
    EXPECT_EQ(at_the_end.exit_code, 2);
    EXPECT_EQ(at_the_end.out, " Cannot write file /dev/full: No space left on device\n");
}

// An output file is locked for the life of the run: a second run (another
// process) cannot open it, and what the first run wrote stays as it is.
// Closing and opening it again within the run keeps the lock.
TEST(Streams, OutputFilesAreLockedAgainstASecondRun) {
    testing::ScratchDir dir;
    ASSERT_TRUE(open_unit(Role::Print, 2, "run.prt"));
    list(*unit(Role::Print, 2)) << "first run";
    unit(Role::Print, 2)->flush();
    // The child lets go of the streams it inherited, as a process of its own.
    const auto second = testing::run_in_child([] {
        close_all();
        EXPECT_FALSE(open_unit(Role::Print, 2, "run.prt"));
        EXPECT_EQ(open_failure_reason(), "the file is in use by another run");
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    });
    EXPECT_EQ(second.exit_code, 0);
    EXPECT_EQ(dir.read("run.prt"), " first run\n");

    close_unit(Role::Print, 2);
    ASSERT_TRUE(open_unit(Role::Print, 2, "run.prt"));
    list(*unit(Role::Print, 2)) << "next realisation";
    unit(Role::Print, 2)->flush();
    const auto between = testing::run_in_child([] {
        close_all();
        std::_Exit(open_unit(Role::Print, 2, "run.prt") ? 1 : 0);
    });
    EXPECT_EQ(between.exit_code, 0);
    EXPECT_EQ(dir.read("run.prt"), " next realisation\n");

    // The end of the run lets go.
    close_all();
    const auto after = testing::run_in_child([] {
        close_all();
        std::_Exit(open_unit(Role::Print, 2, "run.prt") ? 0 : 1);
    });
    EXPECT_EQ(after.exit_code, 0);
}

}  // namespace
}  // namespace shorvex::textio
