// A reference for the start-up benchmark: a window with the same widgets as
// the program's (menu with icons, two tabs, radio group, edit boxes, editable
// combo boxes, buttons, two tables, status line), built from Qt's stock
// widgets with no code of this program (linked with QuitOnFirstExpose.cpp,
// which ends it once shown).

#include <QApplication>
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

QWidget* PropertyPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);

    auto* top = new QFrame;
    top->setFixedHeight(81);
    auto* row = new QHBoxLayout(top);
    auto* norms = new QGroupBox(QStringLiteral("Нормы расчета"));
    auto* choices = new QVBoxLayout(norms);
    choices->addWidget(new QRadioButton(QStringLiteral("ПНАЭ Г-7-002-86 (АЭС)")));
    choices->addWidget(new QRadioButton(QStringLiteral("ГОСТ 14249-89 (сосуды)")));
    auto* factors = new QGroupBox(QStringLiteral("Коэффициенты запаса"));
    // "теучести" (sic) is kept as designed.
    (new QLabel(QStringLiteral("По пределу теучести"), factors))->move(16, 24);
    (new QLabel(QStringLiteral("По пределу прочности"), factors))->move(16, 48);
    (new QLineEdit(QStringLiteral("1.5"), factors))->setGeometry(136, 18, 65, 21);
    (new QLineEdit(QStringLiteral("2.6"), factors))->setGeometry(136, 44, 65, 21);
    auto* rows = new QGroupBox(QStringLiteral("Номера строк для интерполирования"));
    const QString captions[] = {QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Результат")};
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
    row->addWidget(rows, 1);

    auto* table = new QTableWidget(3, 4);
    table->setHorizontalHeaderLabels({QStringLiteral("Марка стали"), QStringLiteral("Температура"),
                                      QStringLiteral("Предел текучести"), QStringLiteral("Предел прочности")});

    auto* bottom = new QFrame;
    bottom->setFixedHeight(62);
    auto* lines = new QVBoxLayout(bottom);
    (new QPushButton(QStringLiteral("Удалить строку"), bottom))->setGeometry(89, 8, 200, 25);
    (new QPushButton(QStringLiteral("Добавить строку"), bottom))->setGeometry(378, 8, 200, 25);
    lines->addStretch(1);
    lines->addWidget(new QLabel);

    column->addWidget(top);
    column->addWidget(table, 1);
    column->addWidget(bottom);
    return page;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("Файл"));
    const QIcon openIcon =
        QIcon::fromTheme(QStringLiteral("document-open"), window.style()->standardIcon(QStyle::SP_DirOpenIcon));
    const QIcon saveIcon =
        QIcon::fromTheme(QStringLiteral("document-save"), window.style()->standardIcon(QStyle::SP_DialogSaveButton));
    file->addAction(openIcon, QStringLiteral("Загрузить "));
    file->addAction(saveIcon, QStringLiteral("Сохранить"));
    file->addAction(saveIcon, QStringLiteral("Сохранить как ..."));
    file->addAction(QStringLiteral("Выход"));
    window.menuBar()->addMenu(QStringLiteral("О программе"))->addAction(QStringLiteral("О программе"));

    auto* tabs = new QTabWidget;
    window.setCentralWidget(tabs);
    tabs->addTab(PropertyPage(), QStringLiteral("Интерполирование свойств"));
    auto* sigma = new QWidget;
    (new QVBoxLayout(sigma))->addWidget(new QTableWidget(3, 3));
    tabs->addTab(sigma, QStringLiteral("Допускаемые напряжения"));
    window.resize(675, 545);
    window.show();
    return QApplication::exec();
}
