#include "ui/U_Main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "core/AllowableStress.h"
#include "core/ClipboardText.h"
#include "core/DataChecks.h"
#include "core/DesignCodes.h"
#include "core/Interpolation.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "core/Version.h"
#include "files/FileCommands.h"
#include "ui/DataChecksView.h"
#include "ui/DataSourceCommands.h"
#include "ui/Desktop.h"
#include "ui/Layout.h"
#include "ui/Messages.h"
#include "ui/QtText.h"
#include "ui/ReportCommands.h"
#include "ui/TemperaturePage.h"

const QString ProgramVersion = ui::ToQString(core::kProgramVersion);
const QString SiteAddress = ui::ToQString(files::kSiteAddress);
std::string CurrentFileName;
TForm1* Form1 = nullptr;

namespace {

namespace pt = core::property_table;

// Between the end of a factor label's text and its edit box.
constexpr int kFactorLabelGap = 6;

const char16_t kCaption[] = u"Интерполирование физико-механических свойств, версия ";
const char16_t kAboutTitle[] = u"Интерполирование физико-механических свойств. Версия ";

// Status line texts.
const char16_t kStatusDesignCode[] = u"Выбор нормативного документа для определения коэффициентов запаса";
const char16_t kStatusFactors[] = u"Коэффициенты запаса для определения допускаемых напряжений";
const char16_t kStatusYieldFactor[] = u"Коэффициент запаса по пределу текучести";
const char16_t kStatusTensileFactor[] = u"Коэффициент запаса по пределу прочности";
const char16_t kStatusRowNumbers[] = u"Номера строк для интерполирования";
const char16_t kStatusFirstRow[] = u"Номер строки с начальными значениями для интерполирования";
const char16_t kStatusSecondRow[] = u"Номер строки с конечными значениями для интерполирования";
const char16_t kStatusResultRow[] = u"Номер строки для вывода результатов интерполирования";
const char16_t kStatusInterpolate[] = u"Интерполирование";
const char16_t kStatusAdd[] = u"Добавление новой строки после текущей";
const char16_t kStatusDelete[] = u"Удаление текущей строки ";

const char16_t kLoadStepName[] = u"загрузка";

const char16_t kRecentMissing[] = u"Файл %1 не найден. Он удалён из списка последних файлов.";
const char16_t kSaveChangesQuestion[] = u"Сохранить изменения?";

const char16_t kCaptionAddAfter[] = u"Добавить после №";
const char16_t kCaptionDeleteRow[] = u"Удалить строку с номером №";

// The local file a drag carries, if it carries exactly one.
QString DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return QString();
    return urls.front().toLocalFile();
}

std::string FileNameOf(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString PathOf(const std::string& fileName) { return QFile::decodeName(QByteArray::fromStdString(fileName)); }

}  // namespace

// The window as the property file's target and as the file commands' host.
// Texts reach the controls as the window's own code would set them; cells go
// into sg_prop's store inside the bulk update that the caller holds open.
class TForm1::FileAccess final : public files::PropertyFileTarget, public files::FileCommandHost {
public:
    explicit FileAccess(TForm1& form) : form_(form) {}

    std::u16string Text(files::Control control) const override {
        switch (control) {
            case files::Control::YieldFactor: return ui::ToU16(form_.ed_np->text());
            case files::Control::TensileFactor: return ui::ToU16(form_.ed_nm->text());
            case files::Control::FirstRow: return ui::ToU16(form_.CB_1->Text());
            case files::Control::SecondRow: return ui::ToU16(form_.CB_2->Text());
            case files::Control::ResultRow: return ui::ToU16(form_.CB->Text());
        }
        return {};
    }

    void SetText(files::Control control, const std::u16string& text) override {
        switch (control) {
            case files::Control::YieldFactor: form_.ed_np->SetText(text); break;
            case files::Control::TensileFactor: form_.ed_nm->SetText(text); break;
            case files::Control::FirstRow: form_.CB_1->SetText(text); break;
            case files::Control::SecondRow: form_.CB_2->SetText(text); break;
            case files::Control::ResultRow: form_.CB->SetText(text); break;
        }
    }

    int ColCount() const override { return form_.sg_prop->ColCount(); }
    int RowCount() const override { return form_.sg_prop->RowCount(); }
    void SetColCount(int count) override { form_.sg_prop->SetColCount(count); }
    void SetRowCount(int count) override { form_.sg_prop->SetRowCount(count); }
    const std::u16string& Cell(int col, int row) const override { return form_.sg_prop->Cells(col, row); }
    // The loaded cells replace the table's: undo keeps the old rows whole.
    void SetCell(int col, int row, std::u16string text) override {
        form_.sg_prop->Model()->RewriteRows();
        form_.sg_prop->SetCell(col, row, std::move(text));
    }
    void ClearColumn(int col, int fromRow, int toRow) override {
        form_.sg_prop->Model()->RewriteRows();
        form_.sg_prop->EditCells([&](core::CellStore& cells) { cells.ClearColumn(col, fromRow, toRow); });
    }
    std::vector<std::u16string> Temperatures() const override { return form_.TS_Temp->Temperatures(); }
    void SetTemperatures(std::vector<std::u16string> texts) override {
        form_.TS_Temp->SetTemperatures(std::move(texts));
    }
    core::DataSource Source() const override { return form_.SourceForFile(); }
    void SetSource(core::DataSource source) override { form_.SetSource(std::move(source)); }

    bool ExecuteOpenDialog(std::string& fileName) override {
        if (!form_.OpenDialog1.Execute(&form_)) return false;
        fileName = ui::ToNativePath(form_.OpenDialog1.FileName);
        return true;
    }

    bool ExecuteSaveDialog(std::string& fileName) override {
        form_.SaveDialog1.FileName = ui::FromNativePath(fileName);
        if (!form_.SaveDialog1.Execute(&form_)) return false;
        fileName = ui::ToNativePath(form_.SaveDialog1.FileName);
        return true;
    }

    void ShowMessage(const std::u16string& text) override {
        form_.sg_prop->Model()->ReportPending();  // a load's cells show behind its message
        ui::ShowMessage(ui::ToQString(text));
    }

    bool AskYesNo(const std::u16string& text) override { return ui::AskQuestion(ui::ToQString(text)); }

    files::PropertyFileTarget& Target() override { return *this; }

    // One step, the cells written as program code writes them (a load's
    // SetCell rewrites the rows inside its bulk update).
    void ShowStoredTexts(const std::vector<files::UnencodableText>& found) override {
        const ui::EditHistory::Step step(form_.history_);
        std::vector<files::UnencodableText> rest;
        for (const files::UnencodableText& t : found) {
            if (t.part == files::UnencodableText::Part::Cell) {
                form_.sg_prop->SetCell(t.col, t.row, t.stored);
            } else {
                rest.push_back(t);
            }
        }
        files::ShowStoredTexts(*this, rest);
    }

private:
    TForm1& form_;
};

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), fileAccess_(std::make_unique<FileAccess>(*this)) {
    // The design font, 8 points "MS Sans Serif" (11 pixels), or the nearest sans font.
    QFont designFont = font();
    designFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                            QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("DejaVu Sans")});
    designFont.setStyleHint(QFont::SansSerif);
    designFont.setPixelSize(11);
    setFont(designFont);
    // Popup menus (the menu bar's and the editors' context menus) and tooltips
    // are windows of their own that take the application's font, not this one.
    QApplication::setFont(designFont, "QMenu");
    QToolTip::setFont(designFont);

    BuildMenu();
    PageControl1 = new ui::PageControl(this);
    setCentralWidget(PageControl1);
    // Pages made inside the tab widget take its font once, not again on addTab.
    TS_Sigma = new QWidget(PageControl1);
    TS_Prop = new QWidget(PageControl1);
    BuildPropertyPage();
    BuildSigmaPage();
    PageControl1->addTab(TS_Prop, QStringLiteral("Интерполирование свойств"));
    PageControl1->addTab(TS_Sigma, QStringLiteral("Допускаемые напряжения"));
    TS_Temp = new ui::TemperaturePage(PageControl1);
    TS_Temp->setObjectName(QStringLiteral("TS_Temp"));
    PageControl1->addTab(TS_Temp, QStringLiteral("Свойства при температурах"));

    NameComponents();
    ReadDecimalSeparator();
    BindEvents();
    ui::AttachTemperaturePage(*TS_Temp, *sg_prop, *ed_np, *ed_nm, [this] { return separator_; });
    ui::InstallReportCommands(*this);
    ui::InstallDataSourceCommands(*this);
    move(188, 115);
    LayOutAsDesigned();
    ui::RunGuarded([this] { FormCreate(); });
    // The state as created is the first one: nothing to save, nothing to undo.
    sg_prop->SetHistory(&history_);
    TS_Temp->grid->SetHistory(&history_);
    for (ui::EditBox* box : {ed_np, ed_nm}) box->History = &history_;
    for (ui::Selector* selector : {CB_1, CB_2, CB}) selector->History = &history_;
    RG_Norm->History = &history_;
    history_.Bind(CurrentFileName);
    history_.MarkClean();
    // The caption follows every step, its undo and redo, and every load and save.
    history_.OnChanged = [this] {
        ShowHistorySteps();
        ShowFileInTitle();
    };
    // Undoing or redoing a load binds the window to the file it had then.
    history_.OnReplayed = [this](const std::vector<const void*>& owners) {
        CurrentFileName = history_.Bound();
        ShowFileInTitle();
        ShowPageOf(owners);
    };
    history_.MemoryInUse = [this] { return sg_prop->Store().MemoryBytes() + TS_Temp->grid->Store().MemoryBytes(); };
    ShowHistorySteps();
}

TForm1::~TForm1() {
    // The steps go before the controls they refer to; nothing records meanwhile.
    history_.OnChanged = nullptr;
    history_.OnReplayed = nullptr;
    history_.MemoryInUse = nullptr;
    sg_prop->SetHistory(nullptr);
    TS_Temp->grid->SetHistory(nullptr);
    for (ui::EditBox* box : {ed_np, ed_nm}) box->History = nullptr;
    for (ui::Selector* selector : {CB_1, CB_2, CB}) selector->History = nullptr;
    RG_Norm->History = nullptr;
}

void TForm1::BuildMenu() {
    MainMenu1 = menuBar();
    // '&' marks the mnemonic letter (shown underlined, not as a character).
    NFile = MainMenu1->addMenu(QStringLiteral("&Файл"));
    NNew = NFile->addAction(QStringLiteral("&Новый"));
    NNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    N2 = NFile->addAction(QStringLiteral("&Загрузить "));
    N3 = NFile->addAction(QStringLiteral("&Сохранить"));
    N1 = NFile->addAction(QStringLiteral("Сохранить &как ..."));
    N2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    N3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    N1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // The pictures come from the icon theme, whose lookup loads image plugins:
    // done when the menu first opens, not at start-up.
    connect(NFile, &QMenu::aboutToShow, this, [this] {
        if (!N2->icon().isNull()) return;
        const QIcon openIcon =
            QIcon::fromTheme(QStringLiteral("document-open"), style()->standardIcon(QStyle::SP_DirOpenIcon));
        const QIcon saveIcon =
            QIcon::fromTheme(QStringLiteral("document-save"), style()->standardIcon(QStyle::SP_DialogSaveButton));
        N2->setIcon(openIcon);
        N3->setIcon(saveIcon);
        N1->setIcon(saveIcon);
    });
    NRecent = NFile->addMenu(QStringLiteral("&Последние файлы"));
    connect(NRecent, &QMenu::aboutToShow, this, &TForm1::FillRecentMenu);
    NExit = NFile->addAction(QStringLiteral("&Выход"));
    NExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // F10 opens the first menu, as Alt and the mnemonics reach the others.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] { MainMenu1->setActiveAction(NFile->menuAction()); });
    NEdit = MainMenu1->addMenu(QStringLiteral("&Правка"));
    NUndo = NEdit->addAction(QStringLiteral("&Отменить"));
    NUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    NRedo = NEdit->addAction(QStringLiteral("По&вторить"));
    NRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    NEdit->addSeparator();
    // The grids and text boxes take these keys themselves while they have the
    // focus; the items reach them from the menu, and the page's grid otherwise.
    NCut = NEdit->addAction(QStringLiteral("Вы&резать"));
    NCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    NCopy = NEdit->addAction(QStringLiteral("&Копировать"));
    NCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    NPaste = NEdit->addAction(QStringLiteral("Вс&тавить"));
    NPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    Nhelp = MainMenu1->addMenu(QStringLiteral("О программе"));
    NAbout = Nhelp->addAction(QStringLiteral("О программе"));
}

void TForm1::BuildPropertyPage() {
    auto* page = new QVBoxLayout(TS_Prop);
    page->setSpacing(0);

    Panel1 = new ui::Panel(TS_Prop);
    Panel1->setFixedHeight(81);
    auto* top = new QHBoxLayout(Panel1);
    // The panels' one-pixel bevel is their frame: children start at 1, 1.
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    QStringList codes;
    for (const core::DesignCode& code : core::kDesignCodes) codes << ui::ToQString(code.name);
    RG_Norm = new ui::RadioGroup(QStringLiteral("Нормы расчета"), codes, Panel1);
    RG_Norm->setFixedWidth(160);

    GroupBox1 = new ui::GroupBox(QStringLiteral("Коэффициенты запаса"), Panel1);
    GroupBox1->setFixedWidth(216);
    // "теучести" (sic) is kept as designed.
    Label1 = new QLabel(QStringLiteral("По пределу теучести"), GroupBox1);
    Label1->move(16, 24);
    Label2 = new QLabel(QStringLiteral("По пределу прочности"), GroupBox1);
    Label2->move(16, 48);
    // The factors start as the defaults of the design code selected at start.
    const core::DesignCode& startCode = core::kDesignCodes.front();
    ed_np = new ui::EditBox(GroupBox1);
    ed_np->setGeometry(136, 18, 65, 21);
    ed_np->SetText(startCode.yieldFactor);
    ed_nm = new ui::EditBox(GroupBox1);
    ed_nm->setGeometry(136, 44, 65, 21);
    ed_nm->SetText(startCode.tensileFactor);

    GroupBox2 = new ui::GroupBox(QStringLiteral("Номера строк для интерполирования"), Panel1);
    Label3 = new QLabel(ui::ToQString(core::kFirstRowLabel), GroupBox2);
    Label3->move(10, 24);
    Label4 = new QLabel(ui::ToQString(core::kSecondRowLabel), GroupBox2);
    Label4->move(66, 24);
    Label5 = new QLabel(ui::ToQString(core::kResultRowLabel), GroupBox2);
    Label5->move(119, 24);
    int left = 8;
    for (ui::Selector** selector : {&CB_1, &CB_2, &CB}) {
        *selector = new ui::Selector(GroupBox2);
        (*selector)->setGeometry(left, 48, 49, 21);
        left += 56;
    }
    BitBtn1 = new QPushButton(QStringLiteral("Интерполировать"), GroupBox2);
    BitBtn1->setGeometry(184, 16, 99, 57);
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5}) label->adjustSize();
    // The factor labels end the same gap before their edit boxes, their texts
    // right-aligned: one too wide for the room right of its designed left
    // starts further left rather than touch its box.
    for (const auto& [label, edit] : {std::pair{Label1, ed_np}, std::pair{Label2, ed_nm}}) {
        const int right = edit->x() - kFactorLabelGap;
        const int start = std::min(label->x(), right - label->width());
        label->setGeometry(start, label->y(), right - start, label->height());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    top->addWidget(RG_Norm);
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox2, 1);

    Panel2 = new ui::Panel(TS_Prop);
    auto* middle = new QVBoxLayout(Panel2);
    middle->setContentsMargins(0, 0, 0, 0);
    sg_prop = new ui::TextGrid(pt::kColumns, pt::kInitialRows, Panel2);
    middle->addWidget(sg_prop);
    RefillSelectors(true);

    Panel3 = new ui::Panel(TS_Prop);
    Panel3->setFixedHeight(62);
    auto* bottom = new QVBoxLayout(Panel3);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    info = new QLabel(Panel3);
    info->setFixedHeight(18);
    info->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    info->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    info->setIndent(3);
    bottom->addWidget(info);
    // The row buttons keep the places FormCreate gives them, outside the layout.
    bb_main_del = new QPushButton(QStringLiteral("Удалить строку"), Panel3);
    bb_main_del->setGeometry(0, 8, 200, 25);
    bb_main_add = new QPushButton(QStringLiteral("Добавить строку"), Panel3);
    bb_main_add->setGeometry(0, 8, 200, 25);

    page->addWidget(Panel1);
    page->addWidget(Panel2, 1);
    page->addWidget(Panel3);
}

void TForm1::BuildSigmaPage() {
    auto* page = new QVBoxLayout(TS_Sigma);
    sg_sigma = new ui::TextGrid(core::kSigmaColumns, pt::kInitialRows, TS_Sigma);
    page->addWidget(sg_sigma);
}

// Gives the window its designed size and lays it out before it is shown, so
// that FormCreate reads the designed widths. The tab pages' margins make their
// content the designed kPageWidth x kPageHeight whatever frame the style draws
// around a page.
void TForm1::LayOutAsDesigned() {
    resize(ui::layout::kClientWidth, ui::layout::kClientHeight + MainMenu1->sizeHint().height());
    layout()->activate();
    const QRect page = PageControl1->PageRect();
    const int spareWidth = std::max(0, page.width() - ui::layout::kPageWidth);
    const int spareHeight = std::max(0, page.height() - ui::layout::kPageHeight);
    for (QWidget* sheet : {TS_Prop, TS_Sigma}) {
        sheet->setGeometry(page);
        sheet->layout()->setContentsMargins(spareWidth / 2, spareHeight / 2, spareWidth - spareWidth / 2,
                                            spareHeight - spareHeight / 2);
        sheet->layout()->activate();
        // Parents come before their children here, so each layout finds its
        // widget already placed.
        for (QWidget* child : sheet->findChildren<QWidget*>())
            if (QLayout* inner = child->layout()) inner->activate();
    }
}

// Each component carries its field's name, as in the design.
void TForm1::NameComponents() {
    const std::pair<QObject*, const char*> named[] = {{MainMenu1, "MainMenu1"},
                                                      {NFile, "NFile"},
                                                      {NNew, "NNew"},
                                                      {N2, "N2"},
                                                      {N3, "N3"},
                                                      {N1, "N1"},
                                                      {NExit, "NExit"},
                                                      {Nhelp, "Nhelp"},
                                                      {NAbout, "NAbout"},
                                                      {NEdit, "NEdit"},
                                                      {NUndo, "NUndo"},
                                                      {NRedo, "NRedo"},
                                                      {NCut, "NCut"},
                                                      {NCopy, "NCopy"},
                                                      {NPaste, "NPaste"},
                                                      {PageControl1, "PageControl1"},
                                                      {TS_Sigma, "TS_Sigma"},
                                                      {TS_Prop, "TS_Prop"},
                                                      {Panel1, "Panel1"},
                                                      {Panel2, "Panel2"},
                                                      {Panel3, "Panel3"},
                                                      {RG_Norm, "RG_Norm"},
                                                      {GroupBox1, "GroupBox1"},
                                                      {Label1, "Label1"},
                                                      {Label2, "Label2"},
                                                      {ed_np, "ed_np"},
                                                      {ed_nm, "ed_nm"},
                                                      {GroupBox2, "GroupBox2"},
                                                      {Label3, "Label3"},
                                                      {Label4, "Label4"},
                                                      {Label5, "Label5"},
                                                      {CB_1, "CB_1"},
                                                      {CB_2, "CB_2"},
                                                      {CB, "CB"},
                                                      {sg_prop, "sg_prop"},
                                                      {info, "info"},
                                                      {bb_main_del, "bb_main_del"},
                                                      {bb_main_add, "bb_main_add"},
                                                      {BitBtn1, "BitBtn1"},
                                                      {sg_sigma, "sg_sigma"}};
    for (const auto& [component, name] : named) component->setObjectName(QLatin1StringView(name));
    setObjectName(QStringLiteral("Form1"));
}

void TForm1::BindEvents() {
    const auto bind = [this](void (TForm1::*handler)()) {
        return [this, handler] { ui::RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    RG_Norm->OnClick = bind(&TForm1::RG_NormClick);
    GroupBox1->OnClick = bind(&TForm1::GroupBox1Click);
    ed_np->OnChange = bind(&TForm1::ed_npChange);
    ed_np->OnClick = bind(&TForm1::ed_npClick);
    ed_nm->OnChange = bind(&TForm1::ed_nmChange);
    ed_nm->OnClick = bind(&TForm1::ed_nmClick);
    GroupBox2->OnClick = bind(&TForm1::GroupBox2Click);
    CB_1->OnClick = bind(&TForm1::CB_1Click);
    CB_2->OnChange = bind(&TForm1::CB_2Change);
    CB_2->OnClick = bind(&TForm1::CB_2Click);
    CB->OnChange = bind(&TForm1::CBChange);
    CB->OnClick = bind(&TForm1::CBClick);
    connect(BitBtn1, &QPushButton::clicked, this, bind(&TForm1::BitBtn1Click));
    connect(bb_main_del, &QPushButton::clicked, this, bind(&TForm1::bb_main_delClick));
    connect(bb_main_add, &QPushButton::clicked, this, bind(&TForm1::bb_main_addClick));
    connect(NNew, &QAction::triggered, this, bind(&TForm1::NNewClick));
    connect(N2, &QAction::triggered, this, bind(&TForm1::N2Click));
    connect(N3, &QAction::triggered, this, bind(&TForm1::N3Click));
    connect(N1, &QAction::triggered, this, bind(&TForm1::N1Click));
    connect(NExit, &QAction::triggered, this, bind(&TForm1::NExitClick));
    connect(NAbout, &QAction::triggered, this, bind(&TForm1::NAboutClick));
    setAcceptDrops(true);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    connect(NUndo, &QAction::triggered, this, bind(&TForm1::NUndoClick));
    connect(NRedo, &QAction::triggered, this, bind(&TForm1::NRedoClick));
    connect(NCut, &QAction::triggered, this, bind(&TForm1::NCutClick));
    connect(NCopy, &QAction::triggered, this, bind(&TForm1::NCopyClick));
    connect(NPaste, &QAction::triggered, this, bind(&TForm1::NPasteClick));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this, bind](int index) {
        if (PageControl1->widget(index) == TS_Sigma) bind (&TForm1::TS_SigmaShow)();
    });

    const auto selectCell = [this](int col, int row) {
        ui::RunGuarded([&] {
            bool canSelect = true;
            sg_propSelectCell(col, row, canSelect);
        });
    };
    sg_prop->OnSelectCell = selectCell;
    sg_sigma->OnSelectCell = selectCell;
    sg_prop->OnPaste = [this](int col, int row) { ui::RunGuarded([&] { sg_propPaste(col, row); }); };
    // Numbers typed or pasted into the temperature and strength columns are
    // kept with the regional mark; copies carry it for every number.
    const auto separator = [this] { return separator_; };
    sg_prop->SetNumberColumns({pt::kTemperatureColumn, pt::kYieldColumn, pt::kTensileColumn}, separator);
    sg_sigma->SetNumberColumns({core::kSigmaTemperatureColumn, core::kSigmaStressColumn}, separator);
    sg_prop->OnClear = [this] { ui::RunGuarded([&] { sg_propClear(); }); };
    sg_prop->OnDrawCell = [this](QPainter& canvas, int col, int row, const QRect& rect) {
        ui::RunGuarded([&] { sg_propDrawCell(canvas, col, row, rect); });
    };
    sg_sigma->OnDrawCell = [this](QPainter& canvas, int col, int row, const QRect& rect) {
        ui::RunGuarded([&] { sg_sigmaDrawCell(canvas, col, row, rect); });
    };
}

void TForm1::ReadDecimalSeparator() { separator_ = report::SystemDecimalSeparator(); }

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ui::RunGuarded([this] { FormResize(); });
}

// A file dragged over any part of the window is taken by the window, also over
// the edit boxes and grids, which would otherwise take its name as text.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (DroppedFile(drag->mimeData()).isEmpty()) break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = DroppedFile(drop->mimeData());
            if (path.isEmpty()) break;
            drop->acceptProposedAction();
            OpenFile(path);
            return true;
        }
        default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) { eventFilter(this, event); }
void TForm1::dragMoveEvent(QDragMoveEvent* event) { eventFilter(this, event); }
void TForm1::dropEvent(QDropEvent* event) { eventFilter(this, event); }

// On the first showing the frame is known: the window moves as far as needed
// to lie inside the screen's available area (at a large scale factor the
// designed place may push it past an edge), and a window taller than the
// area is cut to it.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placed_) return;
    placed_ = true;
    const QScreen* shown = screen();
    if (shown == nullptr) return;
    const QRect available = shown->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    if (frameGeometry().height() > available.height())
        resize(width(), std::max(ui::layout::kMinOuterHeight - frame.height(), available.height() - frame.height()));
    const QPoint place = ui::PlaceInside(frameGeometry(), available);
    if (place != frameGeometry().topLeft()) move(place);
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool canClose = false;
    ui::RunGuarded([&] {
        bool CanClose = true;
        FormCloseQuery(CanClose);
        canClose = CanClose;
    });
    if (canClose) {
        QMainWindow::closeEvent(event);
    } else {
        event->ignore();
    }
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        ReadDecimalSeparator();
        TS_Temp->Invalidate();
    }
    QMainWindow::changeEvent(event);
}

// ---- Handlers

void TForm1::FormCreate() {
    ShowFileInTitle();
    const ui::layout::ButtonPlacement place =
        ui::layout::PlaceRowButtons(Panel2->width(), bb_main_del->width(), bb_main_add->width());
    bb_main_del->move(place.delLeft, bb_main_del->y());
    bb_main_add->move(place.addLeft, bb_main_add->y());
    for (int c = 0; c < pt::kColumns; ++c) sg_prop->SetColWidth(c, pt::kColumnList[c].width);
    sg_prop->EditCells(pt::SetUp);
    sg_sigma->SetColWidth(0, pt::kRowNumberColumnWidth);
    sg_sigma->EditCells(core::SetUpSigma);
    PageControl1->setCurrentWidget(TS_Prop);
}

// The outer size: the width held at kOuterWidth, the height at least
// kMinOuterHeight. The frame is what the window system adds around the client
// area (none without one).
void TForm1::FormResize() {
    if (resizing_) return;
    const QSize frame = frameGeometry().size() - size();
    const int width = ui::layout::kOuterWidth - frame.width();
    const int height = std::max(this->height(), ui::layout::kMinOuterHeight - frame.height());
    if (width == this->width() && height == this->height()) return;
    resizing_ = true;
    resize(width, height);
    resizing_ = false;
}

void TForm1::RG_NormClick() {
    const ui::EditHistory::Step step(history_, u"выбор норм расчета");
    const int index = RG_Norm->ItemIndex();
    if (index >= 0 && index < static_cast<int>(core::kDesignCodes.size())) {
        const core::DesignCode& code = core::kDesignCodes[static_cast<std::size_t>(index)];
        ed_np->SetText(code.yieldFactor);
        ed_nm->SetText(code.tensileFactor);
    }
    info->setText(ui::ToQString(kStatusDesignCode));
}

// The checked design code is the one whose factors the boxes hold, none when
// they are no code's; called on every change of a factor text (typed, loaded,
// undone).
void TForm1::ShowDesignCodeOfFactors() {
    const std::optional<int> code = core::MatchingDesignCode(ui::ToU16(ed_np->text()), ui::ToU16(ed_nm->text()));
    RG_Norm->ShowItem(code.value_or(-1));
}

void TForm1::GroupBox1Click() { info->setText(ui::ToQString(kStatusFactors)); }
void TForm1::ed_npChange() {
    ShowDesignCodeOfFactors();
    info->setText(ui::ToQString(kStatusYieldFactor));
}
void TForm1::ed_npClick() { info->setText(ui::ToQString(kStatusYieldFactor)); }
void TForm1::ed_nmChange() {
    ShowDesignCodeOfFactors();
    info->setText(ui::ToQString(kStatusTensileFactor));
}
void TForm1::ed_nmClick() { info->setText(ui::ToQString(kStatusTensileFactor)); }
void TForm1::GroupBox2Click() { info->setText(ui::ToQString(kStatusRowNumbers)); }
void TForm1::CB_1Click() { info->setText(ui::ToQString(kStatusFirstRow)); }
void TForm1::CB_2Change() { info->setText(ui::ToQString(kStatusSecondRow)); }
void TForm1::CB_2Click() { info->setText(ui::ToQString(kStatusSecondRow)); }
void TForm1::CBChange() { info->setText(ui::ToQString(kStatusResultRow)); }
void TForm1::CBClick() { info->setText(ui::ToQString(kStatusResultRow)); }

void TForm1::BitBtn1Click() {
    const ui::EditHistory::Step step(history_, u"интерполирование");
    info->setText(ui::ToQString(kStatusInterpolate));
    const std::u16string first = ui::ToU16(CB_1->Text());
    const std::u16string second = ui::ToU16(CB_2->Text());
    const std::u16string result = ui::ToU16(CB->Text());
    core::InterpolationResult outcome;
    sg_prop->EditCells(
        [&](core::CellStore& cells) { outcome = core::Interpolate(cells, first, second, result, separator_); });
    if (outcome.outcome != core::InterpolationOutcome::Done) {
        ui::ShowMessage(ui::ToQString(outcome.message));
        return;
    }
    // The command read these row numbers, so they parse and lie in the table.
    const int firstRow = core::StrToInt(first);
    const int secondRow = core::StrToInt(second);
    const int resultRow = core::StrToInt(result);
    core::DataSource marked = source_;
    core::MarkInterpolated(marked, sg_prop->Store(), resultRow);
    SetSource(std::move(marked));
    const std::u16string hint = core::SkippedPointHint(sg_prop->Store(), firstRow, secondRow, resultRow, separator_);
    if (!hint.empty()) info->setText(ui::ToQString(hint));
}

void TForm1::SetSource(core::DataSource source) {
    if (source == source_) return;
    const ui::EditHistory::Step step(history_, u"источник данных");
    history_.RecordState<core::DataSource>(
        &source_, [this] { return source_; },
        [this](const core::DataSource& state) {
            source_ = state;
            if (Checks) Checks->Invalidate();
        });
    source_ = std::move(source);
    if (Checks) Checks->Invalidate();
}

core::DataSource TForm1::SourceForFile() const {
    core::DataSource out = source_;
    out.interpolated = core::MarksInUse(sg_prop->Store(), source_.interpolated);
    return out;
}

void TForm1::sg_propSelectCell(int ACol, int ARow, bool& CanSelect) {
    static_cast<void>(CanSelect);  // every move goes ahead
    bb_main_add->setText(ui::ToQString(kCaptionAddAfter) + ui::ToQString(sg_prop->Cells(0, ARow)));
    bb_main_del->setText(ui::ToQString(kCaptionDeleteRow) + ui::ToQString(sg_prop->Cells(0, ARow)));
    info->setText(ui::ToQString(pt::Status(ACol)));
}

void TForm1::sg_propDrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect) {
    writetext(canvas, Rect, 2, 2, sg_prop->Cells(ACol, ARow), 1);
}

void TForm1::sg_sigmaDrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect) {
    writetext(canvas, Rect, 2, 2, sg_sigma->Cells(ACol, ARow), 1);
}

void TForm1::bb_main_delClick() {
    const ui::EditHistory::Step step(history_, u"удаление строки");
    info->setText(ui::ToQString(kStatusDelete));
    const int current = sg_prop->Row();
    bool shifted = false;
    sg_prop->EditCells([&](core::CellStore& cells) { shifted = pt::DeleteShift(cells, current); });
    if (!shifted) return;
    sg_prop->SetRowCount(sg_prop->RowCount() - 1);
    sg_prop->EditCells(pt::Renumber);
    // The selectors offer only rows that exist, and name rows picked anew.
    RefillSelectors(true);
}

void TForm1::bb_main_addClick() {
    const ui::EditHistory::Step step(history_, u"добавление строки");
    info->setText(ui::ToQString(kStatusAdd));
    const int current = sg_prop->Row();
    sg_prop->SetRowCount(sg_prop->RowCount() + 1);
    const int rows = sg_prop->RowCount();
    sg_prop->EditCells([&](core::CellStore& cells) {
        pt::InsertCopyAfter(cells, current);
        pt::Renumber(cells);
    });
    sg_prop->SetRow(current + 1);
    RefillSelectors(true);
    const int growth = ui::layout::GrowthPixels(sg_prop->height(), rows);
    if (growth > 0) resize(width(), height() + growth);
}

// A block from the clipboard with its top-left at (col, row); rows beyond the
// last are added and numbered as Add's are, columns beyond the last dropped.
void TForm1::sg_propPaste(int col, int row) {
    if (col < sg_prop->FixedCols() || row < sg_prop->FixedRows()) {
        ui::ShowMessage(ui::ToQString(pt::PasteOutsideDataMessage()));
        return;
    }
    core::TextBlock block = core::ParseTextBlock(ui::ToU16(QGuiApplication::clipboard()->text()));
    if (block.empty()) return;
    sg_prop->PrepareEntered(block, col);
    const ui::EditHistory::Step step(history_, u"вставка");
    sg_prop->FinishEditing();
    const int oldRows = sg_prop->RowCount();
    const int rows = std::max(oldRows, row + static_cast<int>(block.size()));
    if (rows > oldRows) sg_prop->SetRowCount(rows);
    sg_prop->EditCells([&](core::CellStore& cells) {
        core::WriteTextBlock(cells, col, row, block);
        if (rows > oldRows) pt::Renumber(cells);
    });
    // The pasted block shows selected, as spreadsheets show it.
    const int right = std::min(sg_prop->ColCount(), col + core::TextBlockWidth(block)) - 1;
    const int bottom = row + static_cast<int>(block.size()) - 1;
    sg_prop->selectionModel()->select(
        QItemSelection(sg_prop->Model()->IndexOf(col, row), sg_prop->Model()->IndexOf(right, bottom)),
        QItemSelectionModel::ClearAndSelect);
    if (rows == oldRows) return;
    RefillSelectors(true);
    const int growth = ui::layout::GrowthPixels(sg_prop->height(), rows);
    if (growth > 0) resize(width(), height() + growth);
}

// Delete: the selected data cells become empty.
void TForm1::sg_propClear() {
    const ui::TextGrid::Range range = sg_prop->SelectedRange();
    const int left = std::max(range.left, sg_prop->FixedCols());
    const int top = std::max(range.top, sg_prop->FixedRows());
    const ui::EditHistory::Step step(history_, u"очистка");
    sg_prop->EditCells([&](core::CellStore& cells) {
        for (int r = top; r <= range.bottom; ++r)
            for (int c = left; c <= range.right; ++c) cells.SetCell(c, r, std::u16string());
    });
}

void TForm1::TS_SigmaShow() {
    sg_sigma->SetRowCount(sg_prop->RowCount());
    const std::u16string yieldFactor = ui::ToU16(ed_np->text());
    const std::u16string tensileFactor = ui::ToU16(ed_nm->text());
    bool rebuilt = true;
    sg_sigma->EditCells([&](core::CellStore& cells) {
        rebuilt = core::RebuildAllowableStresses(sg_prop->Store(), cells, yieldFactor, tensileFactor, separator_);
    });
    if (!rebuilt) ui::ShowMessage(ui::ToQString(core::kCheckFactorsMessage));
}

// A fresh window's state after the unsaved-changes question, as one undo
// step: the cells (those out of sight too) emptied, the table's counts,
// headings and row numbers, the first design code with its factors, the
// selectors, no design temperatures, no data source, no current file. Like a
// load, undoing it binds the window to the file it had before.
void TForm1::NNewClick() {
    if (!ConfirmUnsavedWork()) return;
    const ui::EditHistory::Step step(history_, u"новый файл");
    {
        const ui::TextGrid::BulkUpdate bulk(*sg_prop);
        // Columns a loaded file took away keep their texts out of sight: those too.
        sg_prop->EditCells([](core::CellStore& cells) {
            for (int c = 1; c < std::max(cells.ColCount(), pt::kColumns); ++c)
                cells.ClearColumn(c, 1, std::numeric_limits<int>::max());
            cells.SetCell(0, 0, std::u16string());  // the corner, a data cell of a table without fixed ones
        });
        // The fixed row and column come back too, when a file took them away.
        const int col = std::clamp(sg_prop->Col(), 1, pt::kColumns - 1);
        sg_prop->SetShape({pt::kColumns, pt::kInitialRows, 1, 1, col, 1});
        sg_prop->EditCells(pt::SetUp);
    }
    RefillSelectors(true);
    const core::DesignCode& code = core::kDesignCodes.front();
    ed_np->SetText(code.yieldFactor);
    ed_nm->SetText(code.tensileFactor);
    TS_Temp->SetTemperatures({});
    SetSource(core::DataSource{});
    CurrentFileName.clear();
    if (PageControl1->currentWidget() == TS_Sigma) TS_SigmaShow();
    MarkSaved();
    ShowFileInTitle();
}

void TForm1::N2Click() {
    if (!ConfirmUnsavedWork()) return;
    // One undo step; the selectors' lists follow the loaded row count, also
    // after a load that failed midway, and their texts are the file's.
    const ui::EditHistory::Step step(history_, kLoadStepName);
    const SelectorsFollowRows follow(*this);
    const ui::TextGrid::BulkUpdate bulk(*sg_prop);
    if (files::LoadCommand(*fileAccess_, CurrentFileName)) FileInStep();
}

void TForm1::N3Click() {
    FinishEditing();
    if (files::SaveCommand(*fileAccess_, CurrentFileName)) FileInStep();
}

void TForm1::N1Click() {
    FinishEditing();
    if (files::SaveAsCommand(*fileAccess_, CurrentFileName)) FileInStep();
}

// The window holds what the current file holds: the state is clean, and the
// file heads the recent files.
void TForm1::FileInStep() {
    MarkSaved();
    ui::RecentFiles::Add(PathOf(CurrentFileName));
    ShowFileInTitle();
}

void TForm1::ShowFileInTitle() {
    const QString caption = ui::ToQString(kCaption) + ProgramVersion;
    if (CurrentFileName.empty()) {
        setWindowFilePath(QString());
        setWindowTitle(caption);
    } else {
        const QString path = PathOf(CurrentFileName);
        setWindowFilePath(path);
        // "[*]" is where Qt shows the modified mark.
        setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*] — ") + caption);
    }
    // Read without closing the loose step: this runs inside the history's
    // signals. The designed caption has no place for the mark.
    setWindowModified(!CurrentFileName.empty() && !history_.LooksClean());
}

void TForm1::OpenFile(const QString& path) {
    ui::RunGuarded([&] {
        if (!ConfirmUnsavedWork()) return;
        const ui::EditHistory::Step step(history_, kLoadStepName);
        const SelectorsFollowRows follow(*this);
        const ui::TextGrid::BulkUpdate bulk(*sg_prop);
        const QString fullName = QFileInfo(path).absoluteFilePath();
        if (files::LoadFileCommand(*fileAccess_, FileNameOf(fullName), CurrentFileName)) FileInStep();
    });
}

void TForm1::FillRecentMenu() {
    NRecent->clear();
    const QStringList files = ui::RecentFiles::Files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        // The number is the item's mnemonic; '&' in a name is shown as it is.
        QString label = QStringLiteral("&%1 ").arg(i + 1) + QString(path).replace(u'&', QStringLiteral("&&"));
        QAction* item = NRecent->addAction(label);
        connect(item, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    if (files.isEmpty()) NRecent->addAction(QStringLiteral("(пусто)"))->setEnabled(false);
}

void TForm1::OpenRecentFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        ui::RecentFiles::Remove(path);
        ui::ShowMessage(ui::ToQString(kRecentMissing).arg(path));
        return;
    }
    OpenFile(path);
}

void TForm1::NExitClick() { close(); }

void TForm1::NAboutClick() {
    ui::ShowMessage(ui::ToQString(kAboutTitle) + ProgramVersion + QStringLiteral(". ") + SiteAddress);
}

// An open cell editor ends first: what it holds is the last step.
void TForm1::NUndoClick() {
    sg_prop->FinishEditing();
    TS_Temp->grid->FinishEditing();
    history_.Undo();
}

void TForm1::NRedoClick() {
    sg_prop->FinishEditing();
    TS_Temp->grid->FinishEditing();
    history_.Redo();
}

// "Отменить: вставка", "Повторить: интерполирование"; disabled when there is
// nothing to take.
void TForm1::ShowHistorySteps() {
    const std::pair<QAction*, QString> actions[] = {{NUndo, history_.UndoName()}, {NRedo, history_.RedoName()}};
    const QString captions[] = {QStringLiteral("&Отменить"), QStringLiteral("По&вторить")};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& [action, step] = actions[i];
        action->setText(step.isNull() ? captions[i] : captions[i] + QStringLiteral(": ") + step);
        action->setEnabled(!step.isNull());
    }
}

// The tab of what an undo or redo changed comes to front (the one on view
// stays when the change is on it too).
void TForm1::ShowPageOf(const std::vector<const void*>& owners) {
    const QObject* propertyPage[] = {sg_prop->Model(), ed_np, ed_nm, CB_1, CB_2, CB, RG_Norm};
    std::vector<QWidget*> pages;
    for (const void* owner : owners) {
        QWidget* page = nullptr;
        if (owner == TS_Temp->grid->Model()) page = TS_Temp;
        if (std::find(std::begin(propertyPage), std::end(propertyPage), owner) != std::end(propertyPage))
            page = TS_Prop;
        if (page != nullptr && std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
    }
    if (pages.empty() || std::find(pages.begin(), pages.end(), PageControl1->currentWidget()) != pages.end()) return;
    PageControl1->setCurrentWidget(pages.front());
}

ui::TextGrid* TForm1::ClipboardGrid() const {
    for (QWidget* at = QApplication::focusWidget(); at != nullptr; at = at->parentWidget()) {
        if (qobject_cast<QLineEdit*>(at) != nullptr) return nullptr;
        if (auto* grid = qobject_cast<ui::TextGrid*>(at)) return grid;
        if (at == this) break;
    }
    QWidget* page = PageControl1->currentWidget();
    if (page == TS_Prop) return sg_prop;
    if (page == TS_Sigma) return sg_sigma;
    if (page == TS_Temp) return TS_Temp->grid;
    return nullptr;
}

// The focused text box takes the command itself; otherwise the grid does.
void TForm1::ClipboardCommand(const std::function<void(QLineEdit&)>& inBox,
                              const std::function<void(ui::TextGrid&)>& inGrid) {
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        inBox(*edit);
    } else if (ui::TextGrid* grid = ClipboardGrid()) {
        inGrid(*grid);
    }
}

void TForm1::NCutClick() {
    ClipboardCommand([](QLineEdit& edit) { edit.cut(); }, [](ui::TextGrid& grid) { grid.CutSelection(); });
}

void TForm1::NCopyClick() {
    ClipboardCommand([](QLineEdit& edit) { edit.copy(); }, [](ui::TextGrid& grid) { grid.CopySelection(); });
}

void TForm1::NPasteClick() {
    ClipboardCommand([](QLineEdit& edit) { edit.paste(); }, [](ui::TextGrid& grid) { grid.PasteAtCurrent(); });
}

void TForm1::FinishEditing() {
    sg_prop->FinishEditing();
    TS_Temp->grid->FinishEditing();
}

void TForm1::FormCloseQuery(bool& CanClose) { CanClose = ConfirmUnsavedWork(); }

bool TForm1::ConfirmUnsavedWork() {
    FinishEditing();
    if (!Modified()) return true;
    switch (ui::AskYesNoCancel(ui::ToQString(kSaveChangesQuestion))) {
        case ui::Answer::Yes:
            if (!files::SaveCommand(*fileAccess_, CurrentFileName)) return false;
            FileInStep();
            return true;
        case ui::Answer::No: return true;
        case ui::Answer::Cancel: break;
    }
    return false;
}

// Against what was last loaded or saved for the file the window is bound to.
bool TForm1::Modified() { return !history_.IsClean(); }

// The history binds its state to CurrentFileName (inside a load's step, the
// step's change) and takes it as the file's.
void TForm1::MarkSaved() {
    history_.Bind(CurrentFileName);
    history_.MarkClean();
}

void TForm1::SavePropertyFile(const std::string& path) {
    files::SavePropertyFile(path, *fileAccess_);
    MarkSaved();
}

files::LoadResult TForm1::LoadPropertyFile(const std::string& path) {
    const ui::EditHistory::Step step(history_, kLoadStepName);
    const SelectorsFollowRows follow(*this);
    const ui::TextGrid::BulkUpdate bulk(*sg_prop);
    const files::LoadResult result = files::LoadPropertyFile(path, *fileAccess_);
    if (result.loaded) MarkSaved();
    return result;
}

void TForm1::RefillSelectors(bool resetTexts) {
    const int items = pt::SelectorItemCount(sg_prop->RowCount());
    const std::array<std::pair<ui::Selector*, const char16_t*>, 3> selectors{
        {{CB_1, pt::kSelectorFirst}, {CB_2, pt::kSelectorSecond}, {CB, pt::kSelectorResult}}};
    for (const auto& [selector, reset] : selectors) {
        const std::u16string kept = resetTexts ? std::u16string(reset) : ui::ToU16(selector->Text());
        selector->Clear();
        selector->AddRowNumbers(items);
        selector->SetText(kept);
    }
}

// ---- Drawing

void TForm1::writetext(QPainter& canvas, const QRect& rect, int xOffset, int yOffset, const std::u16string& text,
                       std::uint16_t align) {
    // The text is drawn from a copy in a fixed buffer of 256 characters, the
    // last one the terminator: longer texts are cut to their first 255.
    std::array<char16_t, 256> buffer{};
    const std::size_t length = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.data(), length, buffer.data());
    const QStringView shown(buffer.data(), static_cast<qsizetype>(length));

    const int left = rect.left();
    const int right = rect.left() + rect.width();  // just past the cell
    int x = 0;
    switch (align) {
        case 0: x = left + xOffset; break;
        case 1: x = left + (right - left - QFontMetrics(canvas.font()).horizontalAdvance(shown.toString())) / 2; break;
        case 2: x = right - QFontMetrics(canvas.font()).horizontalAdvance(shown.toString()) - 3; break;
        default: return;
    }
    ui::DrawCellText(canvas, rect, QPoint(x, rect.top() + yOffset), shown);
}
