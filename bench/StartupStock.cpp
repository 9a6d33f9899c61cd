// The baseline of the start-up benchmark: a window with the same widgets as
// the program's (the menus "Файл" with its print, export and recent-files
// items, "Правка" and "О программе", with icons and shortcuts; three tabs;
// radio group, edit boxes, editable combo boxes, buttons, three tables, a
// plot of lines and texts in a splitter, status line), built from Qt's stock
// widgets with no code of this program (linked with QuitOnFirstExpose.cpp,
// which ends it once shown).

#include <QApplication>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds the first tab. It has a fixed-height top strip of three group boxes, a 3 x 4 property
// table that takes the spare height, and a fixed-height bottom strip with two buttons. The
// returned page has no parent until the caller adds it as a tab.
QWidget* PropertyPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);

    // The strip is fixed at 81 pixels, so the table below gets every pixel the page grows by.
    auto* top = new QFrame;
    top->setFixedHeight(81);
    auto* row = new QHBoxLayout(top);
    auto* norms = new QGroupBox(QStringLiteral("Нормы расчета"));
    auto* choices = new QVBoxLayout(norms);
    choices->addWidget(new QRadioButton(QStringLiteral("ПНАЭ Г-7-002-86 (АЭС)")));
    choices->addWidget(new QRadioButton(QStringLiteral("ГОСТ 14249-89 (сосуды)")));
    // Its labels and edit boxes are placed by absolute coordinates rather than by a layout, so the
    // box does not size itself to them.
    auto* factors = new QGroupBox(QStringLiteral("Коэффициенты запаса"));
    // "теучести" (sic) is kept as designed.
    (new QLabel(QStringLiteral("По пределу теучести"), factors))->move(16, 24);
    (new QLabel(QStringLiteral("По пределу прочности"), factors))->move(16, 48);
    (new QLineEdit(QStringLiteral("1.5"), factors))->setGeometry(136, 18, 65, 21);
    (new QLineEdit(QStringLiteral("2.6"), factors))->setGeometry(136, 44, 65, 21);
    auto* rows = new QGroupBox(QStringLiteral("Номера строк для интерполирования"));
    const QString captions[] = {QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Результат")};
    // Each column sits 56 pixels right of the previous one. Labels are at x 10, 66 and 122, and
    // combo boxes at 8, 64 and 120, each 49 wide. The last box ends at x 169, which leaves the
    // button at x 184 clear.
    for (int i = 0; i < 3; ++i) {
        (new QLabel(captions[i], rows))->move(10 + 56 * i, 24);
        auto* selector = new QComboBox(rows);
        selector->setEditable(true);
        selector->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        selector->setGeometry(8 + 56 * i, 48, 49, 21);
    }
    (new QPushButton(QStringLiteral("Интерполировать"), rows))->setGeometry(184, 16, 99, 57);
    row->addWidget(norms);
    row->addWidget(factors);
    // Stretch factor 1 gives the interpolation box all the width the other two boxes leave.
    row->addWidget(rows, 1);

    auto* table = new QTableWidget(3, 4);
    table->setHorizontalHeaderLabels({QStringLiteral("Марка стали"), QStringLiteral("Температура"),
                                      QStringLiteral("Предел текучести"), QStringLiteral("Предел прочности")});

    auto* bottom = new QFrame;
    // The bottom strip's buttons are placed by absolute coordinates. Its layout only holds a
    // stretch and then an empty label, which keeps the label at the strip's bottom edge.
    bottom->setFixedHeight(62);
    auto* lines = new QVBoxLayout(bottom);
    (new QPushButton(QStringLiteral("Удалить строку"), bottom))->setGeometry(89, 8, 200, 25);
    (new QPushButton(QStringLiteral("Добавить строку"), bottom))->setGeometry(378, 8, 200, 25);
    lines->addStretch(1);
    lines->addWidget(new QLabel);

    column->addWidget(top);
    // Only the table gets a stretch factor, so both strips keep their fixed heights as the window
    // is resized.
    column->addWidget(table, 1);
    column->addWidget(bottom);
    return page;
}

// A plot as the third tab draws it: a frame, grid, three lines with dots and
// the axes' texts, with QPainter on a plain widget.
class PlotWidget : public QWidget {
protected:
    // The plot rectangle is inset 60 left, 30 top, 20 right and 40 bottom, leaving room for tick
    // texts and the axis title. At a width of 600 the plot runs from x 60 to 580. Its nine grid
    // lines then fall every 65 pixels, under the ticks 0 to 400 in steps of 50.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillRect(rect(), Qt::white);
        const QRectF plot = QRectF(rect()).adjusted(60, 30, -20, -40);
        painter.setPen(QColor(225, 225, 225));
        // The grid is drawn before the frame, so the black frame covers the two outermost grey
        // lines.
        for (int i = 0; i <= 8; ++i) {
            const qreal x = plot.left() + plot.width() * i / 8;
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        painter.setPen(Qt::black);
        painter.drawRect(plot);
        for (int i = 0; i <= 8; ++i)
            painter.drawText(QPointF(plot.left() + plot.width() * i / 8 - 8, plot.bottom() + 16),
                             QString::number(i * 50));
        painter.drawText(QPointF(plot.center().x() - 50, height() - 6), QStringLiteral("Температура, град"));
        const QColor colors[] = {QColor(31, 119, 180), QColor(214, 39, 40), QColor(44, 160, 44)};
        for (int s = 0; s < 3; ++s) {
            QPainterPath path;
            // Each series has five points spread across the width in quarters. Its height fraction
            // is 0.2 + 0.25 * s + 0.02 * i, so the third series ends at 0.78 of the plot's height,
            // inside the frame and apart from the other two.
            for (int i = 0; i < 5; ++i) {
                const QPointF at(plot.left() + plot.width() * i / 4,
                                 plot.top() + plot.height() * (0.2 + 0.25 * s + 0.02 * i));
                i == 0 ? path.moveTo(at) : path.lineTo(at);
                // Dots are filled while the pen is still black, which gives each one a black
                // outline. The path is stroked only after all five points are added.
                painter.setBrush(colors[s]);
                painter.drawEllipse(at, 2.5, 2.5);
            }
            painter.setPen(QPen(colors[s], 1.8));
            // The brush is cleared so drawPath strokes the open path without filling the area it
            // encloses.
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
            // The pen goes back to black so the next series' dots get the same outline.
            painter.setPen(Qt::black);
        }
    }
};

// Builds the third tab as a vertical splitter. The 2 x 5 table and its two buttons sit above, and
// the plot with its save button below; dragging the handle moves height between them.
QWidget* TemperaturePage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* splitter = new QSplitter(Qt::Vertical);
    auto* listPart = new QWidget;
    auto* list = new QVBoxLayout(listPart);
    auto* table = new QTableWidget(2, 5);
    table->setHorizontalHeaderLabels({QStringLiteral("Температура, град"), QStringLiteral("Предел текучести, МПа"),
                                      QStringLiteral("Предел прочности, МПа"), QStringLiteral("Доп. напряжение, МПа"),
                                      QStringLiteral("Откуда")});
    list->addWidget(table, 1);
    list->addWidget(new QLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("Удалить строку")));
    buttons->addWidget(new QPushButton(QStringLiteral("Добавить строку")));
    list->addLayout(buttons);
    auto* plotPart = new QWidget;
    auto* plots = new QVBoxLayout(plotPart);
    // Stretch 1 lets the plot take its part's height, while the save button keeps its own size at
    // the right.
    plots->addWidget(new PlotWidget, 1);
    plots->addWidget(new QPushButton(QStringLiteral("Сохранить график…")), 0, Qt::AlignRight);
    splitter->addWidget(listPart);
    splitter->addWidget(plotPart);
    column->addWidget(splitter);
    return page;
}

}  // namespace

// Builds the menus, then the three tabs, then sizes and shows the window. The value exec returns
// is the process's exit code, and the benchmark's runner treats any nonzero code as a failure.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("Файл"));
    // The theme's icon is used where one exists; otherwise the style's standard icon is, so the
    // menu has icons even without an icon theme.
    const QIcon openIcon =
        QIcon::fromTheme(QStringLiteral("document-open"), window.style()->standardIcon(QStyle::SP_DirOpenIcon));
    const QIcon saveIcon =
        QIcon::fromTheme(QStringLiteral("document-save"), window.style()->standardIcon(QStyle::SP_DialogSaveButton));
    file->addAction(openIcon, QStringLiteral("Загрузить "))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addAction(saveIcon, QStringLiteral("Сохранить"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addAction(saveIcon, QStringLiteral("Сохранить как ..."))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // The recent-files submenu holds one disabled placeholder item.
    file->addMenu(QStringLiteral("Последние файлы"))->addAction(QStringLiteral("(пусто)"))->setEnabled(false);
    file->addAction(QStringLiteral("Печать…"));
    file->addAction(QStringLiteral("Экспорт в PDF…"));
    file->addSeparator();
    file->addAction(QStringLiteral("Выход"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu* edit = window.menuBar()->addMenu(QStringLiteral("Правка"));
    edit->addAction(QStringLiteral("Отменить"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    edit->addAction(QStringLiteral("Повторить"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    window.menuBar()->addMenu(QStringLiteral("О программе"))->addAction(QStringLiteral("О программе"));

    // The main window takes ownership of the tab widget, which then owns each page added to it.
    auto* tabs = new QTabWidget;
    window.setCentralWidget(tabs);
    tabs->addTab(PropertyPage(), QStringLiteral("Интерполирование свойств"));
    // The second tab is only a 3 x 3 table filling a vertical layout.
    auto* sigma = new QWidget;
    (new QVBoxLayout(sigma))->addWidget(new QTableWidget(3, 3));
    tabs->addTab(sigma, QStringLiteral("Допускаемые напряжения"));
    tabs->addTab(TemperaturePage(), QStringLiteral("Свойства при температурах"));
    window.resize(675, 545);
    window.show();
    return QApplication::exec();
}
