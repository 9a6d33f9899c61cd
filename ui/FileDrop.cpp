/*
 * Routes a drag that carries one local file, over any widget in a window, to a callback so that no
 * widget takes its address as text. The constructor installs this filter on every child that
 * exists now, and ChildPolished installs it on widgets made later. Each drag enter, drag move and
 * drop runs DroppedFile, which yields the file's name or empty.
 */
#include "ui/FileDrop.h"

#include <QChildEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <utility>

#include "bridge/QtText.h"

namespace ui {

FileDrop::FileDrop(QWidget& window, std::function<void(const std::string&)> open)
    : QObject(&window), open_(std::move(open)) {
    // The window's own drag and drop events arrive only once it accepts drops.
    window.setAcceptDrops(true);
    // Children made after this loop get the filter through ChildPolished in eventFilter.
    for (QWidget* child : window.findChildren<QWidget*>()) child->installEventFilter(this);
}

std::string FileDrop::DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return std::string();
    const QList<QUrl> urls = data->urls();
    // Several files or a non-local address give empty, so the drag is not accepted.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::string();
    QUrl url = urls.front();
    // "localhost" is this machine: the same file as an address without a host.
    if (url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) url.setHost(QString());
#ifndef Q_OS_WIN
    if (url.host().isEmpty())
        return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
#endif
    return ToNativePath(url.toLocalFile());
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // An empty name breaks to the base filter, so the widget handles the drag as usual,
            // e.g. text into an edit box.
            if (DroppedFile(drag->mimeData()).empty()) break;
            drag->acceptProposedAction();
            // Returning true keeps the watched widget from seeing the drag.
            return true;
        }
        case QEvent::ChildPolished: {
            // Widgets made later, such as a cell editor, are watched too: a
            // file dropped on an open editor opens rather than becoming its text.
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                child->installEventFilter(this);
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::string fileName = DroppedFile(drop->mimeData());
            if (fileName.empty()) break;
            drop->acceptProposedAction();
            open_(fileName);
            // Returning true keeps an edit box or cell editor from inserting the address.
            return true;
        }
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
