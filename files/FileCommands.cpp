/*
 * Carries out Load, Save and Save as against a FileCommandHost and builds their messages. Load
 * reads through LoadPropertyFile, then shows LoadWarnings for a file it took or a refusal message
 * for one it did not. The saves look for texts outside the code page, ask before writing them and
 * afterwards show the stored texts. Each command returns the file name the window is bound to,
 * whether it finished, and any EInOutError it caught.
 */
#include "files/FileCommands.h"

#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "core/Version.h"
#include "files/InOutError.h"
#include "files/Substitutes.h"

namespace files {

std::u16string VersionMismatchMessage(const std::u16string& fileVersion) {
    return std::u16string(u"Обновите версию программы на сайте ") + kSiteAddress + u". Версия программы - " +
           core::kProgramVersion + u", версия файла - " + fileVersion;
}

namespace {

// A native name (UTF-8) for a message; a byte that is no part of a UTF-8
// character shows as U+FFFD.
std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte sets the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four. Any other lead, a continuation byte included, gets 0 and is invalid.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Keeps the lead's payload bits; each continuation byte then adds six more. For C3 A9,
        // 0x03 shifted left by 6 plus 0x29 gives 0xE9.
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no characters.
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // kLeast holds the smallest code point each length may carry, so C0 80, which decodes to
        // 0, is below 0x80 and refused.
        valid = valid && code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            out.push_back(u'\uFFFD');
            // A bad sequence gives one U+FFFD and advances a single byte, so the next byte is
            // tried as a lead: C0 80 gives two U+FFFD.
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // Above U+FFFF the code point becomes a surrogate pair: U+1F600 less 0x10000 is
            // 0xF600, which gives D83D and DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::u16string LineNumber(long long line) {
    const std::string number = std::to_string(line);
    // The decimal digits are ASCII, so widening each char gives the same characters in UTF-16.
    return std::u16string(number.begin(), number.end());
}

}  // namespace

bool LooksLikeVersion(std::u16string_view line) {
    constexpr std::size_t kMaxVersionLength = 16;
    // "1.2" passes; "", "...", "v1" and any line over 16 characters do not.
    if (line.empty() || line.size() > kMaxVersionLength) return false;
    bool digit = false;
    for (const char16_t c : line) {
        if (c >= u'0' && c <= u'9') {
            digit = true;
        } else if (c != u'.') {
            return false;
        }
    }
    return digit;
}

std::u16string NotPropertyFileMessage(const std::string& path) {
    return u"Файл " + core::property_table::Quoted(DecodeUtf8(path)) + u" не является файлом свойств (*.ani).";
}

std::u16string RefusedLoadMessage(const std::string& path, const std::u16string& firstLine) {
    return LooksLikeVersion(firstLine) ? VersionMismatchMessage(firstLine) : NotPropertyFileMessage(path);
}

std::u16string EndedEarlyMessage(long long line) {
    return u"Файл закончился раньше времени (строка " + LineNumber(line) +
           u"): недостающие значения оставлены пустыми.";
}

std::u16string CutLineMessage(const CutLine& cut) {
    const std::u16string start =
        u"Файл, возможно, обрезан: его последняя строка (" + LineNumber(cut.line) + u") не закончена. ";
    switch (cut.part) {
        // Part None gives an empty string through the return after the switch.
        case CutLine::Part::None: break;
        case CutLine::Part::Cell:
            return start + CellPlace(cut.col, cut.row) + u": загружено " + core::property_table::Quoted(cut.text) +
                   u".";
        case CutLine::Part::TemperatureMarker:
            return start + u"Список расчетных температур оборван в своей метке " +
                   core::property_table::Quoted(cut.text) + u" и не загружен.";
        case CutLine::Part::Temperature:
            return start + u"Расчетная температура " + core::IntToStr(cut.index) + u": загружено " +
                   core::property_table::Quoted(cut.text) + u".";
    }
    return {};
}

std::vector<std::u16string> LoadWarnings(const LoadResult& result) {
    std::vector<std::u16string> warnings;
    // An endedAtLine of 0 means the file did not end early; each nonempty problem string adds one
    // warning, in this fixed order.
    if (result.endedAtLine != 0) warnings.push_back(EndedEarlyMessage(result.endedAtLine));
    if (result.cutLine.part != CutLine::Part::None) warnings.push_back(CutLineMessage(result.cutLine));
    if (!result.temperatureProblem.empty()) warnings.push_back(result.temperatureProblem);
    if (!result.sourceProblem.empty()) warnings.push_back(result.sourceProblem);
    if (!result.signatureProblem.empty()) warnings.push_back(result.signatureProblem);
    if (!result.designCodeProblem.empty()) warnings.push_back(result.designCodeProblem);
    return warnings;
}

FileCommandResult LoadCommand(FileCommandHost& host, const std::string& currentFileName) {
    std::string chosen;
    if (!host.ExecuteOpenDialog(chosen)) return {currentFileName, false, nullptr};
    return LoadFileCommand(host, chosen, currentFileName);
}

FileCommandResult LoadFileCommand(FileCommandHost& host, const std::string& path, const std::string& currentFileName) {
    LoadResult result;
    try {
        result = LoadPropertyFile(path, host.Target());
    } catch (const EInOutError&) {
        // The window's file stays as it was, and the error goes back to the caller instead of
        // being shown here.
        return {currentFileName, false, std::current_exception()};
    }
    if (!result.loaded) {
        // A refused file leaves the window on its old file; firstLine decides between the version
        // message and the not-a-property-file message.
        host.ShowMessage(RefusedLoadMessage(path, result.firstLine));
        return {currentFileName, false, nullptr};
    }
    // Only a file the reader took becomes the one that Save writes to; one
    // that was cut off is taken as far as it goes, and Save then writes it whole.
    for (const std::u16string& warning : LoadWarnings(result)) host.ShowMessage(warning);
    return {path, true, nullptr};
}

namespace {

// A save to name, the file the window is bound to from now on, also when
// writing fails. Not done when the user would not have characters replaced:
// the window stays bound to its file then.
FileCommandResult SaveTo(FileCommandHost& host, const std::string& name, const std::string& currentFileName) {
    const std::vector<UnencodableText> found = UnencodableTexts(host.Target());
    // Asking before writing means a No answer leaves both the file on disk and the bound name
    // untouched.
    if (!found.empty() && !host.AskYesNo(SubstitutesQuestion(found))) return {currentFileName, false, nullptr};
    try {
        SavePropertyFile(name, host.Target());
    } catch (const EInOutError&) {
        return {name, false, std::current_exception()};
    }
    // Runs only after a successful write, so the window shows the texts as the file now holds
    // them.
    if (!found.empty()) host.ShowStoredTexts(found);
    return {name, true, nullptr};
}

}  // namespace

FileCommandResult SaveCommand(FileCommandHost& host, const std::string& currentFileName) {
    std::string name = currentFileName;
    // With no bound file, Save acts like Save as; a confirmed dialog that still yields an empty
    // name saves nothing.
    if (name.empty() && !host.ExecuteSaveDialog(name)) return {currentFileName, false, nullptr};
    if (name.empty()) return {currentFileName, false, nullptr};
    return SaveTo(host, name, currentFileName);
}

FileCommandResult SaveAsCommand(FileCommandHost& host, const std::string& currentFileName) {
    std::string chosen = currentFileName;
    // The dialog opens on the current name, and a cancel keeps the window bound to it.
    if (!host.ExecuteSaveDialog(chosen)) return {currentFileName, false, nullptr};
    return SaveTo(host, chosen, currentFileName);
}

}  // namespace files
