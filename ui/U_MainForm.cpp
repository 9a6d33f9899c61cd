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

#include "bridge/QtText.h"
#include "core/AllowableStress.h"
#include "core/ClipboardText.h"
#include "core/DataChecks.h"
#include "core/DesignCodes.h"
#include "core/Interpolation.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "core/Version.h"
#include "files/FileCommands.h"
#include "ui/ClipboardRouting.h"
#include "ui/DataChecker.h"
#include "ui/DataSourceCommands.h"
#include "ui/SignatureCommands.h"
#include "ui/Desktop.h"
#include "ui/FileDrop.h"
#include "ui/HistoryActions.h"
#include "ui/Layout.h"
#include "ui/Messages.h"
#include "ui/RecentFilesMenu.h"
#include "ui/ReportCommands.h"
#include "ui/UserGuide.h"
#include "ui/TemperaturePage.h"
#include "ui/U_MainFiles.h"

namespace {

namespace pt = core::property_table;

// Between the end of a factor label's text and its edit box.
constexpr int kFactorLabelGap = 6;

}  // namespace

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
    // The property file's dialog alone also confirms creating a file.
    SaveDialog1.CreatePrompt = true;
    ReadDecimalSeparator();
    BindEvents();
    ui::AttachTemperaturePage(*TS_Temp, *sg_prop, *ed_np, *ed_nm, [this] { return separator_; });
    TS_Temp->OpenPropertyFile = [] { return CurrentFileName; };
    ui::InstallReportCommands(*this);
    ui::InstallDataSourceCommands(*this);
    ui::InstallSignatureCommands(*this);
    ui::InstallUserGuideCommand(*this);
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
    // The undo and redo items, then the caption, follow every step, its undo
    // and redo, and every load and save.
    ui::FollowHistory(*NUndo, *NRedo, history_);
    connect(&history_, &ui::EditHistory::StepsChanged, this, [this] { ShowFileInTitle(); });
    // Undoing or redoing a load binds the window to the file it had then.
    connect(&history_, &ui::EditHistory::Replayed, this, [this](const std::vector<const void*>& owners) {
        CurrentFileName = history_.Bound();
        ShowFileInTitle();
        ShowPageOf(owners);
    });
    history_.MemoryInUse = [this] { return sg_prop->Store().MemoryBytes() + TS_Temp->grid->Store().MemoryBytes(); };
}

TForm1::~TForm1() {
    // An open cell editor gives its text to its cell now, while the window is
    // whole: committed later, by the destruction of the grids, it would reach
    // the decimal mark through a window already taken down.
    FinishEditing();
    sg_sigma->FinishEditing();
    // The steps go before the controls they refer to; nothing records meanwhile.
    history_.disconnect();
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
    recent_ = new ui::RecentFilesMenu(*NRecent, [this](const std::string& fileName) { OpenNativeFile(fileName); });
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
    RefillSelectors();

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
    drop_ = new ui::FileDrop(*this, [this](const std::string& fileName) { OpenNativeFile(fileName); });
    connect(NUndo, &QAction::triggered, this, bind(&TForm1::NUndoClick));
    connect(NRedo, &QAction::triggered, this, bind(&TForm1::NRedoClick));
    clipboard_ = std::make_unique<ui::ClipboardRouting>(*this, [this]() -> ui::TextGrid* {
        QWidget* page = PageControl1->currentWidget();
        if (page == TS_Prop) return sg_prop;
        if (page == TS_Sigma) return sg_sigma;
        if (page == TS_Temp) return TS_Temp->grid;
        return nullptr;
    });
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
    sg_prop->SetNumberColumns(pt::NumberColumns(), separator);
    sg_sigma->SetNumberColumns({core::kSigmaTemperatureColumn, core::kSigmaStressColumn}, separator);
    sg_prop->OnClear = [this] { ui::RunGuarded([&] { sg_propClear(); }); };
    sg_prop->OnDrawCell = [this](QPainter& canvas, int col, int row, const QRect& rect) {
        ui::RunGuarded([&] { sg_propDrawCell(canvas, col, row, rect); });
    };
    sg_sigma->OnDrawCell = [this](QPainter& canvas, int col, int row, const QRect& rect) {
        ui::RunGuarded([&] { sg_sigmaDrawCell(canvas, col, row, rect); });
    };
    // An empty stress cell tells why in its tooltip.
    sg_sigma->MarkOf = [this](int col, int row) { return NoStressMark(col, row); };
}
