#pragma once
// A script of what the file layer's next system calls do, for the tests that
// link files_seam (SystemCallTest.cpp, SystemCallWindowsTest.cpp): each
// replaced call asks Next for its step, and a call without a step left goes
// on to the system.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "files/FileSystem.h"
#include "files/PropertyFile.h"

namespace files_test {

// What one call does instead of the system's.
struct Step {
    enum Kind { kPass, kFail, kAtMost } kind = kPass;
    int err = 0;              // kFail: the error it fails with (errno, or GetLastError's code)
    std::size_t at_most = 0;  // kAtMost: the largest count passed on to the system
};

inline Step Pass() { return {Step::kPass, 0, 0}; }
inline Step Fail(int err) { return {Step::kFail, err, 0}; }
inline Step AtMost(std::size_t bytes) { return {Step::kAtMost, 0, bytes}; }

using Script = std::map<std::string, std::vector<Step>>;

// The steps of the calls to come, by call name.
inline Script& ActiveScript() {
    static Script script;
    return script;
}

inline Step Next(const char* call) {
    Script& script = ActiveScript();
    auto found = script.find(call);
    if (found == script.end() || found->second.empty()) {
        return Pass();
    }
    const Step step = found->second.front();
    found->second.erase(found->second.begin());
    return step;
}

// Scripts the calls for one test and forgets the rest of the script after it.
class ScriptedCalls {
public:
    explicit ScriptedCalls(Script script) { ActiveScript() = std::move(script); }
    ScriptedCalls(const ScriptedCalls&) = delete;
    ScriptedCalls& operator=(const ScriptedCalls&) = delete;
    ~ScriptedCalls() { ActiveScript().clear(); }

    // Every scripted step was taken.
    bool Used() const {
        const Script& script = ActiveScript();
        return std::all_of(script.begin(), script.end(), [](const auto& entry) { return entry.second.empty(); });
    }
};

// ---------------------------------------------------------------- saves

// Where a scripted failure comes midway: after a write of this many bytes.
inline constexpr std::size_t kMidway = 100;

// New content of several blocks' worth, no two lines alike, so that a
// prefix shows how far a write went.
inline std::string NewBytes() {
    std::string bytes;
    for (int line = 0; line < 400; ++line) {
        bytes += "line " + std::to_string(line) + "\r\n";
    }
    return bytes;
}

// What the folder holds after the save.
enum class Left {
    kNew,        // the file with the new content, whole
    kOld,        // the file with the old content, untouched
    kPrefix,     // the file with the first kMidway bytes of the new content
    kNone,       // nothing
    kTemporary,  // no file, but the new content whole under another name (its only copy)
};

// A save of NewBytes() over a file of old content (or none) under a script.
struct SaveCase {
    const char* name;
    bool fileExists;
    Script script;
    std::string outcome;  // "ok" or "<code>:<message>"
    Left left;
};

inline void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

// Each platform's test instantiates the suite with its own cases.
class SaveUnderFailingCalls : public testing::TestWithParam<SaveCase> {};

// The outcomes both platforms share.
inline const std::string kDiskFull = "112:I/O error 112";
inline const std::string kDenied = "5:File access denied";

TEST_P(SaveUnderFailingCalls, LeavesTheFileAsThePolicySays) {
    const SaveCase& c = GetParam();
    const std::string oldBytes = "old file\r\n";
    ScratchFolder folder;
    const std::string path = folder / "data.ani";
    if (c.fileExists) {
        WriteBytes(path, oldBytes);
    }
    const std::string bytes = NewBytes();
    {
        ScriptedCalls calls(c.script);
        EXPECT_EQ(Outcome([&] { files::WriteFileSafely(path, bytes); }), c.outcome);
        EXPECT_TRUE(calls.Used()) << "the save made fewer calls than scripted";
    }
    const std::vector<std::string> names = folder.Names();
    switch (c.left) {
        case Left::kNew: EXPECT_EQ(ReadBytes(path), bytes); break;
        case Left::kOld: EXPECT_EQ(ReadBytes(path), oldBytes); break;
        case Left::kPrefix: EXPECT_EQ(ReadBytes(path), bytes.substr(0, kMidway)); break;
        case Left::kNone: EXPECT_TRUE(names.empty()); return;
        case Left::kTemporary:
            ASSERT_EQ(names.size(), 1u);
            EXPECT_NE(names[0], "data.ani");
            EXPECT_EQ(ReadBytes(folder / names[0]), bytes);
            return;
    }
    EXPECT_EQ(names, std::vector<std::string>{"data.ani"}) << "no temporary file left";
}

// ---------------------------------------------------------------- loads

// Each load of the file at path under its script ends with its outcome.
inline void ExpectLoadOutcomes(const std::string& path, const std::vector<std::pair<Script, std::string>>& cases) {
    for (const auto& [script, outcome] : cases) {
        ScriptedCalls calls(script);
        FakeTarget loaded;
        EXPECT_EQ(Outcome([&] { static_cast<void>(files::LoadPropertyFile(path, loaded)); }), outcome);
        EXPECT_TRUE(calls.Used()) << outcome;
    }
}

}  // namespace files_test
