#pragma once
// A property file dragged over any part of the window is taken by the window,
// also over the edit boxes, the grids and an open cell editor, which would
// otherwise take its address as text (file managers send it as text too).

#include <QObject>

#include <functional>
#include <string>

class QMimeData;
class QWidget;

namespace ui {

class FileDrop : public QObject {
    Q_OBJECT
public:
    // Watches the widgets inside window now and every one made later (a cell
    // editor); a drop of one local file calls open with its name as the files
    // layer takes it. The window forwards its own drag and drop events to
    // eventFilter.
    FileDrop(QWidget& window, std::function<void(const std::string&)> open);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The local file a drag carries, if it carries exactly one, named as the
    // files layer takes it; empty otherwise. Where names are bytes, the bytes
    // the address spells (percent-encoded) are the name: a name that is no
    // text in the system's encoding opens too.
    static std::string DroppedFile(const QMimeData* data);

private:
    std::function<void(const std::string&)> open_;
};

}  // namespace ui
