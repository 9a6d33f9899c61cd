// The monkey's gestures on files: Save and Save as with the texts a property
// file holds, and Load with the files it opens (saved ones, missing, of
// another version, cut short, reshaped, with a bad count).

#include "Monkey.h"
#include "core/AllowableStress.h"

namespace monkey {

// ---- Texts as a property file holds them

// Every text through the code page and back: what a save writes.
QString AsStoredText(const QString& text) {
    return ui::ToQString(files::DecodeCp1251(files::EncodeCp1251(ui::ToU16(text))));
}

uitest::FileContent AsStored(uitest::FileContent content) {
    for (QString& text : content.texts) text = AsStoredText(text);
    for (QStringList& row : content.cells)
        for (QString& cell : row) cell = AsStoredText(cell);
    for (QString& text : content.temperatures) text = AsStoredText(text);
    for (QString& text : content.source) text = AsStoredText(text);
    for (QString& text : content.signature) text = AsStoredText(text);
    return content;
}

files::TableTarget TargetOf(const uitest::FileContent& content) {
    files::TableTarget target;
    const files::Control order[] = {files::Control::YieldFactor, files::Control::TensileFactor,
                                    files::Control::FirstRow, files::Control::SecondRow, files::Control::ResultRow};
    for (int t = 0; t < 5; ++t) target.texts[order[t]] = ui::ToU16(content.texts.value(t));
    target.table.SetColCount(content.colCount);
    target.table.SetRowCount(content.rowCount);
    for (int r = 1; r < content.rowCount; ++r)
        for (int c = 0; c < content.colCount; ++c)
            target.table.SetCell(c, r, ui::ToU16(content.cells.at(static_cast<std::size_t>(r - 1)).value(c)));
    for (const QString& text : content.temperatures) target.temperatures.push_back(ui::ToU16(text));
    target.source.document = ui::ToU16(content.source.value(0));
    target.source.clause = ui::ToU16(content.source.value(1));
    target.source.product = ui::ToU16(content.source.value(2));
    target.source.note = ui::ToU16(content.source.value(3));
    const auto fields = core::SignatureFields(target.signature);
    for (std::size_t i = 0; i < fields.size(); ++i)
        *fields[i] = ui::ToU16(content.signature.value(static_cast<qsizetype>(i)));
    target.designCode = uitest::CodeOrNone(content.designCode);
    return target;
}

// What the window's data gives: each row's allowable stress and the figures
// at a few design temperatures, as texts.
QStringList FiguresOf(const TForm1& form) {
    const core::CellStore& prop = form.sg_prop->Store();
    const std::u16string np = ui::ToU16(form.ed_np->text());
    const std::u16string nm = ui::ToU16(form.ed_nm->text());
    QStringList figures;
    core::CellStore sigma(core::kSigmaStressColumn + 1, prop.RowCount());
    if (core::RebuildAllowableStresses(prop, sigma, np, nm, form.DecimalSeparator()))
        for (int r = 1; r < prop.RowCount(); ++r) figures << ui::ToQString(sigma.Cell(core::kSigmaStressColumn, r));
    const core::TemperatureTable table =
        core::ComputeTemperatureTable(prop, np, nm, {u"20", u"150", u"350"}, form.DecimalSeparator());
    for (const core::TemperatureLine& line : table.lines)
        figures << ui::ToQString(line.yield + u'|' + line.tensile + u'|' + line.stress + u'|' + line.note);
    return figures;
}

void ShowAsStored(uitest::WindowSnapshot& s, const uitest::FileContent& stored) {
    s.texts = stored.texts;
    for (int r = 1; r < s.prop.rowCount; ++r)
        for (int c = 0; c < s.prop.colCount; ++c)
            s.prop.SetCell(c, r, stored.cells.at(static_cast<std::size_t>(r - 1)).value(c));
    for (qsizetype i = 0; i < stored.temperatures.size(); ++i) s.temperatures[i] = stored.temperatures[i];
    if (!stored.source.isEmpty()) s.source = stored.source;
    if (!stored.signature.isEmpty()) s.signature = stored.signature;
}

void Monkey::Save(bool as) {
    const QString current = FromNative(CurrentFileName);
    const bool dialog = as || current.isEmpty();
    QStringList names;
    std::deque<bool> answers;
    if (dialog && !rng_.Percent(12)) {
        names << rng_.Pick(saveNames_);
        if (rng_.Percent(15)) {
            answers.push_back(false);  // declined: the dialog comes back
            if (rng_.Percent(60)) names << rng_.Pick(saveNames_);
        }
    }
    Describe(QStringLiteral("%1 (current file %2), dialog answers [%3], questions answered %4")
                 .arg(as ? "N1 Save as" : "N3 Save", Quoted(current), names.join(QStringLiteral(", ")))
                 .arg(answers.empty() ? "yes" : "no, then yes"));

    // What the dialog and its questions should do.
    Boxes expectedBoxes;
    QString chosen;
    {
        std::deque<bool> replies = answers;
        for (const QString& name : names) {
            const QString full = WithSuffix(name);
            expectedBoxes << qMakePair(ui::ShownMessage::Kind::Question, QFileInfo::exists(full)
                                                                             ? ui::TSaveDialog::OverwriteQuestion(full)
                                                                             : ui::TSaveDialog::CreateQuestion(full));
            const bool yes = replies.empty() || replies.front();
            if (!replies.empty()) replies.pop_front();
            if (yes) {
                chosen = full;
                break;
            }
        }
    }
    const QString target = dialog ? chosen : current;
    const QByteArray bytesBefore = target.isEmpty() ? QByteArray() : ReadAll(target);
    const bool existedBefore = !target.isEmpty() && QFileInfo::exists(target);
    // Texts with characters the code page lacks are asked about first; Нет writes nothing.
    const uitest::FileContent showing = uitest::ContentOf(WithEditorText(before_));
    const uitest::FileContent stored = AsStored(showing);
    const bool substitutes = !target.isEmpty() && stored != showing;
    const bool substitute = !substitutes || rng_.Percent(70);
    if (substitutes) {
        ++counts_[substitute ? QStringLiteral("(save with substitutes)") : QStringLiteral("(substitutes declined)")];
        files::TableTarget source = TargetOf(showing);
        expectedBoxes << qMakePair(ui::ShownMessage::Kind::Question,
                                   ui::ToQString(files::SubstitutesQuestion(files::UnencodableTexts(source))));
        // The dialog's questions take the first answers: the accepted one its "yes".
        while (answers.size() < static_cast<std::size_t>(expectedBoxes.size() - 1)) answers.push_back(true);
        answers.push_back(substitute);
    }
    QString failure;
    if (substitute && target == readOnlyFile_) failure = kAccessDenied;
    if (substitute && target == missingFolderFile_) failure = kPathNotFound;
    if (!failure.isEmpty()) expectedBoxes << qMakePair(ui::ShownMessage::Kind::Failure, failure);

    QStringList offered;
    {
        const uitest::ScopedScript script(ui::TSaveDialog::TestScript(), [&](QString& fileName) {
            const uitest::ModalFocusLoss modal;
            offered << fileName;
            if (names.isEmpty()) return false;
            fileName = names.takeFirst();
            return true;
        });
        capture_.answers = answers;
        (as ? form_.N1 : form_.N3)->trigger();
        capture_.answers.clear();
    }
    const std::vector<ui::ShownMessage> shown = TakeMessages();
    TakeAfter();

    if (dialog) {
        Expect(!offered.isEmpty() && offered.first() == (as ? current : QString()),
               QStringLiteral("the save dialog opened on [%1]").arg(offered.join(QStringLiteral(", "))));
    } else {
        Expect(offered.isEmpty(), QStringLiteral("Save with a current file showed the dialog"));
    }
    ExpectMessages(shown, expectedBoxes);
    // Save closes the property table's editor first; a dialog or a box takes
    // the focus from any other.
    const bool closes = dialog || !failure.isEmpty() || substitutes || (editorBefore_ && editorBefore_->prop);
    Snapshot expected = closes ? Committed() : before_;
    // A name chosen is the current file from then on, also when writing it failed.
    if (!chosen.isEmpty() && substitute) expected.currentFile = Native(chosen);
    // After a save with substitutes the window shows what the file holds.
    if (substitutes && substitute && failure.isEmpty()) {
        ShowAsStored(expected, stored);
        WroteContent(stored);  // the window now shows the file's substitutes
    }
    Compare(expected);
    if (target.isEmpty()) return;
    if (!substitute) {
        Expect(ReadAll(target) == bytesBefore && QFileInfo::exists(target) == existedBefore,
               QStringLiteral("a save declined for its substitutes changed %1").arg(target));
        return;
    }
    if (!failure.isEmpty()) {
        Expect(ReadAll(target) == bytesBefore && QFileInfo::exists(target) == existedBefore,
               QStringLiteral("a failed save changed %1").arg(target));
        return;
    }
    // The file holds what the window shows (an edit still open included, with
    // substitutes for characters the code page lacks), and loads back into a
    // fresh window.
    const uitest::FileContent content = stored;
    if (editorBefore_ && editorBefore_->prop && !dialog)
        ++counts_[QStringLiteral("(save without dialog while editing)")];
    TForm1 fresh;
    try {
        const files::LoadResult result = fresh.LoadPropertyFile(Native(target));
        Expect(result.loaded, QStringLiteral("the saved file was refused"));
    } catch (const std::exception& e) {
        Fail(QStringLiteral("loading the saved file failed: %1").arg(QString::fromUtf8(e.what())));
    }
    for (const QString& d : uitest::Differences(content, uitest::ContentOf(uitest::SnapshotOf(fresh))))
        Fail(QStringLiteral("saved and loaded back: ") + d);
    saved_[target] = content;
    clean_ = content;
}

// ---- Files the Load gesture opens

// A property file's lines as the shared builder lays them out.
using Layout = files_test::FileContent;
constexpr int kFirstTextLine = Layout::kFirstTextLine;
constexpr int kColCountLine = Layout::kColCountLine;
constexpr int kRowCountLine = Layout::kRowCountLine;
constexpr int kFirstCellLine = Layout::kFirstCellLine;

// The line of cell (col, row), row >= 1, in a file of rowCount rows.
int CellLine(int col, int row, int rowCount) { return Layout{.rowCount = rowCount}.CellLine(col, row); }

QString Monkey::WriteHostile(const QByteArray& bytes) {
    const QString path = Path(QStringLiteral("hostile.ani"));
    saved_.erase(path);
    Expect(WriteAll(path, bytes), QStringLiteral("cannot write ") + path);
    return path;
}

Monkey::LoadCase Monkey::Cancelled(const SourceFile&) {
    LoadCase c;
    c.what = QStringLiteral("cancel the open dialog");
    return c;
}

Monkey::LoadCase Monkey::SavedFile(const SourceFile& source) {
    LoadCase c;
    c.what = QStringLiteral("load %1").arg(source.path);
    c.path = source.path;
    c.loads = source.held;
    return c;
}

Monkey::LoadCase Monkey::MissingFile(const SourceFile&) {
    const QString path = Path(QStringLiteral("нет-такого.ani"));
    LoadCase c;
    c.what = QStringLiteral("load the missing %1").arg(path);
    c.path = path;
    c.boxes << qMakePair(ui::ShownMessage::Kind::Failure, kFileNotFound);
    return c;
}

// Another first line, or no bytes at all: refused, nothing changes.
Monkey::LoadCase Monkey::OtherVersion(const SourceFile& source) {
    // A first line of digits and points is another version; any other is no property file.
    const auto [first, version] = rng_.Pick(QList<QPair<QByteArray, bool>>{{"2.0", true},
                                                                           {"1.0 ", false},
                                                                           {" 1.0", false},
                                                                           {"1,0", false},
                                                                           {"", false},
                                                                           {"1.1", true},
                                                                           {"v1.0", false},
                                                                           {"1", true},
                                                                           {"\x89PNG", false}});
    QList<QByteArray> changed = source.lines;
    changed[0] = first;
    const bool empty = first.isEmpty() && rng_.Percent(50);
    LoadCase c;
    c.what = QStringLiteral("load %1 with the version line %2").arg(source.path, Quoted(QString::fromLatin1(first)));
    c.path = WriteHostile(empty ? QByteArray() : uitest::FileBytes(changed));
    c.boxes << qMakePair(ui::ShownMessage::Kind::Message,
                         version ? VersionMessage(QString::fromLatin1(first)) : NotPropertyFileMessage(c.path));
    return c;
}

// The first `kept` lines whole and, in the cell lines, part of the next: what
// is there is loaded, the rest left empty.
Monkey::LoadCase Monkey::TruncatedFile(const SourceFile& source) {
    const uitest::FileContent& held = source.held;
    // Cut inside the table: the temperature list after it goes with the cut.
    const int total =
        std::min(static_cast<int>(source.lines.size()), kRowCountLine + held.colCount * std::max(0, held.rowCount - 1));
    const int kept = rng_.Between(1, total);
    QByteArray bytes = uitest::FileBytes(source.lines.mid(0, kept));
    int partial = -1;  // characters of line kept + 1; its length + 1: with the CR
    if (kept < total && kept + 1 >= kFirstCellLine && rng_.Percent(70)) {
        const QByteArray& next = source.lines.at(kept);
        partial = rng_.Between(0, static_cast<int>(next.size()) + 1);
        bytes += next.left(partial);
        if (partial > next.size()) bytes += '\r';
    }
    LoadCase c;
    c.what = QStringLiteral("load %1 cut after %2 lines%3")
                 .arg(source.path)
                 .arg(kept)
                 .arg(partial >= 0 ? QStringLiteral(" and %1 bytes").arg(partial) : QString());
    c.path = WriteHostile(bytes);
    uitest::FileContent content;
    for (int t = 0; t < 5; ++t) content.texts << (kFirstTextLine + t <= kept ? held.texts.value(t) : QString());
    // A count at the end of the file reads as 0, taken as 1.
    content.colCount = kept >= kColCountLine ? held.colCount : 1;
    content.rowCount = kept >= kRowCountLine ? held.rowCount : 1;
    for (int r = 1; r < content.rowCount; ++r) {
        QStringList row;
        for (int col = 0; col < content.colCount; ++col) {
            const int line = CellLine(col, r, content.rowCount);
            const QString text = held.cells.at(static_cast<std::size_t>(r - 1)).value(col);
            if (line <= kept) {
                row << text;
            } else if (line == kept + 1 && partial >= 0) {
                row << text.left(partial);
            } else {
                row << QString();
            }
        }
        content.cells.push_back(row);
    }
    c.loads = content;
    // A file that ends before the reader's last line says so, naming the line it ended on.
    const int needed = kept >= kRowCountLine ? kRowCountLine + held.colCount * (held.rowCount - 1) : kRowCountLine;
    if (kept + (partial > 0 ? 1 : 0) < needed)
        c.boxes << qMakePair(ui::ShownMessage::Kind::Message, EndedEarlyMessage(kept + 1));
    // One cut inside the last cell's line says that, naming the cell and what it took.
    if (partial > 0 && kept + 1 == needed && kept >= kRowCountLine) {
        const int col = content.colCount - 1;
        const int row = content.rowCount - 1;
        files::CutLine cut{files::CutLine::Part::Cell,
                           needed,
                           col,
                           row,
                           0,
                           ui::ToU16(content.cells.at(static_cast<std::size_t>(row - 1)).value(col))};
        c.boxes << qMakePair(ui::ShownMessage::Kind::Message, ui::ToQString(files::CutLineMessage(cut)));
    }
    return c;
}

// Other counts; cells outside the old table get texts of their own.
Monkey::LoadCase Monkey::ReshapedFile(const SourceFile& source) {
    const uitest::FileContent& held = source.held;
    constexpr int kMostColumns = 8;
    uitest::FileContent content;
    content.texts = held.texts;
    content.colCount = rng_.Percent(15) ? 1 : rng_.Between(1, std::min(held.colCount + 2, kMostColumns));
    content.rowCount = rng_.Percent(20) ? rng_.Between(1, 3) : rng_.Between(1, held.rowCount + 4);
    // The version and the five texts as the source holds them; the cells of
    // the old table as their bytes, the others named by their place.
    files_test::FileContent file{.version = source.lines.at(0).toStdString(),
                                 .colCount = content.colCount,
                                 .rowCount = content.rowCount,
                                 .cell = [&](int col, int r) {
                                     const bool old = col < held.colCount && r < held.rowCount;
                                     return old ? source.lines.at(CellLine(col, r, held.rowCount) - 1).toStdString()
                                                : QStringLiteral("n%1_%2").arg(col).arg(r).toStdString();
                                 }};
    for (int t = 0; t < 5; ++t)
        file.texts[static_cast<std::size_t>(t)] = source.lines.at(kFirstTextLine - 1 + t).toStdString();
    QList<QByteArray> out = uitest::FileLines(file);
    std::vector<QStringList> cells(static_cast<std::size_t>(std::max(0, content.rowCount - 1)));
    for (int r = 1; r < content.rowCount; ++r) {
        for (int col = 0; col < content.colCount; ++col) {
            const bool old = col < held.colCount && r < held.rowCount;
            cells[static_cast<std::size_t>(r - 1)] << (old ? held.cells.at(static_cast<std::size_t>(r - 1)).value(col)
                                                           : QStringLiteral("n%1_%2").arg(col).arg(r));
        }
    }
    content.cells = cells;
    const bool junk = rng_.Percent(20);
    if (junk)
        out << "junk"
            << "7";  // lines after the last cell are ignored
    LoadCase c;
    c.what = QStringLiteral("load %1 as %2 x %3%4")
                 .arg(source.path)
                 .arg(content.colCount)
                 .arg(content.rowCount)
                 .arg(junk ? " with junk after it" : "");
    c.path = WriteHostile(uitest::FileBytes(out));
    c.loads = content;
    return c;
}

// A column count the reader cannot take: nothing changes, and the message says so.
Monkey::LoadCase Monkey::BadCountFile(const SourceFile& source) {
    QList<QByteArray> changed = source.lines;
    const QByteArray count = rng_.Pick(QList<QByteArray>{"five", "5x", "$", "1e3", "-", "65", "0x"});
    changed[kColCountLine - 1] = count;
    LoadCase c;
    c.what = QStringLiteral("load %1 with the column count %2").arg(source.path, Quoted(QString::fromLatin1(count)));
    c.path = WriteHostile(uitest::FileBytes(changed));
    c.boxes << qMakePair(ui::ShownMessage::Kind::Failure,
                         (count == "65" ? kTooManyColumns : kInvalidNumeric) + kNothingLoaded);
    return c;
}

void Monkey::Load(OpenBy by) {
    struct FileKind {
        int weight;  // out of 100
        LoadCase (*make)(Monkey&, const SourceFile&);
    };
    // Plain functions rather than member pointers: g++ -O0 with the sanitizers
    // warns (wrongly) that a call through a member pointer reads an
    // uninitialised value.
    static const FileKind kinds[] = {
        {6, [](Monkey& m, const SourceFile& s) { return m.Cancelled(s); }},
        {36, [](Monkey& m, const SourceFile& s) { return m.SavedFile(s); }},
        {6, [](Monkey& m, const SourceFile& s) { return m.MissingFile(s); }},
        {10, [](Monkey& m, const SourceFile& s) { return m.OtherVersion(s); }},
        {16, [](Monkey& m, const SourceFile& s) { return m.TruncatedFile(s); }},
        {16, [](Monkey& m, const SourceFile& s) { return m.ReshapedFile(s); }},
        {10, [](Monkey& m, const SourceFile& s) { return m.BadCountFile(s); }},
    };
    int pick = rng_.Below(100);
    std::size_t k = 0;
    while (pick >= kinds[k].weight) pick -= kinds[k++].weight;
    // Without a dialog there is nothing to cancel; a missing recent file is
    // another matter (not taken here).
    if (by != OpenBy::Menu && k <= 2 && k != 1) k = 1;

    std::vector<QString> names;
    for (const auto& [name, content] : saved_) names.push_back(name);
    SourceFile source;
    source.path = names.at(static_cast<std::size_t>(rng_.Below(static_cast<int>(names.size()))));
    source.held = saved_.at(source.path);
    source.lines = LinesOf(ReadAll(source.path));
    const LoadCase file = kinds[k].make(*this, source);

    const QWidget* page = form_.PageControl1->currentWidget();
    const char* how = by == OpenBy::Menu ? "" : by == OpenBy::Recent ? " from the recent files" : " by a drop";
    Describe(file.what + QLatin1StringView(how));
    QStringList offered;
    {
        const uitest::ScopedScript script(ui::TOpenDialog::TestScript(), [&](QString& fileName) {
            const uitest::ModalFocusLoss modal;
            offered << fileName;
            if (file.path.isEmpty()) return false;
            fileName = file.path;
            return true;
        });
        if (by == OpenBy::Menu) {
            form_.N2->trigger();
        } else if (by == OpenBy::Recent) {
            ui::RecentFiles::Add(file.path);
            emit form_.NRecent->aboutToShow();
            QAction* item = nullptr;
            for (QAction* action : form_.NRecent->actions())
                if (action->text().endsWith(u' ' + QString(file.path).replace(u'&', QStringLiteral("&&"))))
                    item = action;
            if (item == nullptr) {
                Fail(QStringLiteral("%1 is not among the recent files").arg(file.path));
                return;
            }
            item->trigger();
        } else {
            // A file manager gives the address as text too.
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(file.path)});
            mime.setText(QUrl::fromLocalFile(file.path).toString());
            // Over the grid on view, or the cell editor open there (either
            // would take the address as text).
            QWidget* target = (page == form_.TS_Temp ? form_.TS_Temp->grid : form_.sg_prop)->viewport();
            if (editorBefore_ && editorBefore_->widget && editorBefore_->widget->isVisible() &&
                editorBefore_->widget->window() == &form_) {
                target = editorBefore_->widget;
                ++counts_[QStringLiteral("(drop on an open cell editor)")];
            }
            QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
            Expect(enter.isAccepted() && drop.isAccepted(), QStringLiteral("the drop was not taken"));
        }
    }
    std::vector<ui::ShownMessage> shown = TakeMessages();
    TakeAfter();
    // Work that differs from the last loaded or saved is asked about first
    // (answered Нет); an unchanged window may still be asked about when it
    // changed and came back by other steps.
    const bool changed = uitest::ContentOf(before_) != clean_;
    if (!shown.empty() && shown.front().kind == ui::ShownMessage::Kind::Choice) {
        Expect(shown.front().text == SaveChangesQuestionFor(before_.currentFile),
               QStringLiteral("asked ") + Quoted(shown.front().text));
        shown.erase(shown.begin());
    } else {
        Expect(!changed, QStringLiteral("a load over unsaved work asked nothing"));
    }
    const qsizetype dialogs = by == OpenBy::Menu ? 1 : 0;
    Expect(offered.size() == dialogs, QStringLiteral("the open dialog was shown %1 times").arg(offered.size()));

    const Snapshot base = Committed();  // the dialog took the focus
    Snapshot expected = base;
    if (file.loads) StressesRebuilt(shown, expected);
    ExpectMessages(shown, file.boxes);
    // A load sets the selectors' texts and rebuilds no list.
    if (file.loads) {
        WroteContent(*file.loads);
        expected.texts = file.loads->texts;
        expected.prop = after_.prop;
        expected.temperatures = after_.temperatures;
        expected.source = after_.source;  // checked against the file's below
        expected.signature = after_.signature;
        expected.chosenCode = file.loads->designCode;
        AllowSelection(expected, after_);
        expected.currentFile = Native(file.path);
        for (const QString& d : uitest::Differences(*file.loads, uitest::ContentOf(after_)))
            Fail(QStringLiteral("loaded: ") + d);
        // A file gives the same figures whatever was open before (columns of
        // an earlier, wider file are kept out of sight and enter none).
        TForm1 fresh;
        try {
            static_cast<void>(fresh.LoadPropertyFile(Native(file.path)));
        } catch (const std::exception& e) {
            Fail(QStringLiteral("loading the file afresh failed: %1").arg(QString::fromUtf8(e.what())));
        }
        const QStringList figures = FiguresOf(form_);
        const QStringList freshFigures = FiguresOf(fresh);
        for (qsizetype i = 0; i < std::max(figures.size(), freshFigures.size()); ++i)
            if (figures.value(i) != freshFigures.value(i))
                Fail(QStringLiteral("figure %1 after the load: %2, in a fresh window %3")
                         .arg(i)
                         .arg(Quoted(figures.value(i)), Quoted(freshFigures.value(i))));
        clean_ = uitest::ContentOf(after_);
        // The header row is not in the file and stays as it was.
        const int cols = std::min(base.prop.colCount, after_.prop.colCount);
        for (int c = 0; c < cols; ++c)
            Expect(after_.prop.Cell(c, 0) == base.prop.Cell(c, 0),
                   QStringLiteral("loading changed cell (%1, 0) to %2").arg(c).arg(Quoted(after_.prop.Cell(c, 0))));
    }
    Compare(expected);
}

}  // namespace monkey
