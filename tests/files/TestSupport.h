#pragma once
// What the file tests share: a property-file target over plain containers,
// a scratch folder, byte-level file helpers and, on POSIX, a child process
// that saves under a small file-size limit or without root's rights.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/InOutError.h"
#include "core/PropertyTable.h"
#include "files/PropertyFile.h"
#include "files/TableTarget.h"
#include "tests/files/FileBytes.h"

namespace files_test {

using files::Control;

// A table of text cells with the counts' rules of the window's grid (a count
// below 1 is taken as 1). Every count the reader sets is logged raw.
class FakeTarget : public files::PropertyFileTarget {
public:
    files::ControlTexts texts;
    int colCount = core::property_table::kColumns;
    int rowCount = 4;
    std::vector<std::vector<std::u16string>> columns;  // columns[col][row]
    std::vector<std::pair<char, int>> countSets;       // ('C' | 'R', value as set)
    long long setCellCalls = 0;
    long long clearColumnCalls = 0;

    // The window just after start-up.
    static FakeTarget Fresh() {
        FakeTarget t;
        t.texts = {u"1.5", u"2.6", u"1", u"3", u"2"};
        t.colCount = core::property_table::kColumns;
        t.rowCount = 4;
        for (int r = 1; r <= 3; ++r) {
            t.Put(0, r, std::u16string(1, static_cast<char16_t>(u'0' + r)));
        }
        return t;
    }

    void Put(int col, int row, std::u16string text) {
        auto& column = ColumnForWrite(col);
        if (column.size() <= static_cast<std::size_t>(row)) {
            column.resize(static_cast<std::size_t>(row) + 1);
        }
        column[static_cast<std::size_t>(row)] = std::move(text);
    }

    std::u16string Text(Control control) const override { return texts[control]; }
    void SetText(Control control, const std::u16string& text) override { texts[control] = text; }

    int ColCount() const override { return colCount; }
    int RowCount() const override { return rowCount; }
    void SetColCount(int count) override {
        countSets.emplace_back('C', count);
        colCount = count < 1 ? 1 : count;
    }
    void SetRowCount(int count) override {
        countSets.emplace_back('R', count);
        rowCount = count < 1 ? 1 : count;
    }

    const std::u16string& Cell(int col, int row) const override {
        static const std::u16string empty;
        if (static_cast<std::size_t>(col) >= columns.size()) {
            return empty;
        }
        const auto& column = columns[static_cast<std::size_t>(col)];
        return static_cast<std::size_t>(row) < column.size() ? column[static_cast<std::size_t>(row)] : empty;
    }
    void SetCell(int col, int row, std::u16string text) override {
        ++setCellCalls;
        Put(col, row, std::move(text));
    }
    void ClearColumn(int col, int fromRow, int toRow) override {
        ++clearColumnCalls;
        if (static_cast<std::size_t>(col) >= columns.size()) {
            return;
        }
        auto& column = columns[static_cast<std::size_t>(col)];
        for (auto r = static_cast<std::size_t>(fromRow); r < column.size() && r < static_cast<std::size_t>(toRow);
             ++r) {
            column[r].clear();
        }
    }

    // Stored non-empty cells, for comparing whole states.
    std::map<std::pair<int, int>, std::u16string> NonEmptyCells() const {
        std::map<std::pair<int, int>, std::u16string> cells;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            for (std::size_t r = 0; r < columns[c].size(); ++r) {
                if (!columns[c][r].empty()) {
                    cells[{static_cast<int>(c), static_cast<int>(r)}] = columns[c][r];
                }
            }
        }
        return cells;
    }

    // Same texts, counts and stored cells (a cell never written equals an empty one).
    friend bool operator==(const FakeTarget& a, const FakeTarget& b) {
        if (a.texts != b.texts || a.colCount != b.colCount || a.rowCount != b.rowCount) {
            return false;
        }
        const std::size_t cols = std::max(a.columns.size(), b.columns.size());
        for (std::size_t c = 0; c < cols; ++c) {
            const std::size_t rows = std::max(c < a.columns.size() ? a.columns[c].size() : 0,
                                              c < b.columns.size() ? b.columns[c].size() : 0);
            for (std::size_t r = 0; r < rows; ++r) {
                if (a.Cell(static_cast<int>(c), static_cast<int>(r)) !=
                    b.Cell(static_cast<int>(c), static_cast<int>(r))) {
                    return false;
                }
            }
        }
        return true;
    }

    friend void PrintTo(const FakeTarget& t, std::ostream* os) {
        *os << "{texts:";
        for (const Control control : files::kControlsInFileOrder) {
            *os << " \"" << Utf8(t.texts[control]) << "\"";
        }
        *os << "; counts " << t.colCount << " x " << t.rowCount << "; cells:";
        std::size_t shown = 0;
        for (const auto& [at, text] : t.NonEmptyCells()) {
            if (++shown > 100) {
                *os << " ...";
                break;
            }
            *os << " (" << at.first << "," << at.second << ")=\"" << Utf8(text) << "\"";
        }
        *os << "}";
    }

    static std::string Utf8(const std::u16string& text) {
        std::string out;
        for (const char16_t ch : text) {
            const auto c = static_cast<unsigned>(ch);
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }

private:
    std::vector<std::u16string>& ColumnForWrite(int col) {
        if (columns.size() <= static_cast<std::size_t>(col)) {
            columns.resize(static_cast<std::size_t>(col) + 1);
        }
        return columns[static_cast<std::size_t>(col)];
    }
};

// A fresh folder under the test temp folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const auto candidate = std::filesystem::path(testing::TempDir()) / ("propfile." + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                path_ = candidate;
            }
        }
        if (path_.empty()) {
            ADD_FAILURE() << "no scratch folder could be made";
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        // A read-only file (attribute) cannot be removed on Windows.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow,
                                         ignored);
        }
        std::filesystem::remove_all(path_, ignored);
    }

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// work must leave with an EInOutError of this code and message.
inline void ExpectInOutError(const std::function<void()>& work, int code, const char* message) {
    try {
        work();
        ADD_FAILURE() << "no failure, expected " << message;
    } catch (const files::EInOutError& e) {
        EXPECT_EQ(e.Code(), code);
        EXPECT_STREQ(e.what(), message);
    }
}

// "ok", or "<code>:<message>" of the EInOutError that left work.
inline std::string Outcome(const std::function<void()>& work) {
    try {
        work();
        return "ok";
    } catch (const files::EInOutError& e) {
        return std::to_string(e.Code()) + ":" + e.what();
    } catch (...) {
        return "other exception";
    }
}

#ifndef _WIN32
// Runs work in a forked child once enter() has set the child up (enter
// returns what went wrong, empty when the child may go on). Returns the
// child's Outcome of work, or "crash".
inline std::string RunInChild(const std::function<std::string()>& enter, const std::function<void()>& work) {
    int fds[2];
    if (pipe(fds) != 0) {
        return "pipe failed";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string answer = enter();
        if (answer.empty()) {
            answer = Outcome(work);
        }
        const ssize_t ignored = write(fds[1], answer.data(), answer.size());
        static_cast<void>(ignored);
        _exit(0);
    }
    close(fds[1]);
    std::string answer;
    char buf[256];
    ssize_t got = 0;
    while ((got = read(fds[0], buf, sizeof buf)) > 0) {
        answer.append(buf, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "crash";
}

// Files may not grow beyond limitBytes (SIGXFSZ ignored, so a write past the
// limit fails with EFBIG).
inline std::string LimitFileSize(rlim_t limitBytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{limitBytes, limitBytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "setrlimit failed";
}

inline std::string RunWithFileSizeLimit(rlim_t limitBytes, const std::function<void()>& work) {
    return RunInChild([&] { return LimitFileSize(limitBytes); }, work);
}

// The user that the tests of missing rights run as: root may write into any
// folder, so under root they run as nobody (65534); otherwise as the user
// itself.
inline uid_t UnprivilegedUser() { return geteuid() == 0 ? 65534 : geteuid(); }
inline gid_t UnprivilegedGroup() { return geteuid() == 0 ? 65534 : getegid(); }

// In a child: becomes UnprivilegedUser() for good.
inline std::string DropPrivileges() {
    if (geteuid() != 0) {
        return "";
    }
    if (setgroups(0, nullptr) != 0 || setgid(UnprivilegedGroup()) != 0 || setuid(UnprivilegedUser()) != 0) {
        return "dropping privileges failed";
    }
    return geteuid() == 0 ? "still root" : "";
}

inline std::string RunUnprivileged(const std::function<void()>& work) { return RunInChild(DropPrivileges, work); }

#endif  // _WIN32

// A table big enough to pass any small file-size limit.
inline FakeTarget BigTable(int rows) {
    FakeTarget t = FakeTarget::Fresh();
    t.rowCount = rows;
    for (int r = 1; r < rows; ++r) {
        t.Put(0, r, std::u16string(u"row ") + static_cast<char16_t>(u'A' + r % 26));
        t.Put(1, r, u"12Х18Н10Т");
    }
    return t;
}

}  // namespace files_test
