/*
 * Decodes a fixed list of image files on a worker thread that starts in the constructor, in list
 * order, into a table guarded by the mutex. Take blocks until the worker has passed a key's place
 * in the list, then moves the image out so it can be handed over only once. Destruction sets the
 * stop flag and joins, so the worker stops between files.
 */
#include "ui/dui/picture_fetcher.h"

#include <QImageReader>
#include <algorithm>

namespace DUI {

PictureFetcher::PictureFetcher(std::vector<std::pair<QString, QString>> pictures)
    : pictures_(std::move(pictures)), thread_(&PictureFetcher::Decode, this) {}

PictureFetcher::~PictureFetcher() {
    stop_.store(true);
    thread_.join();
}

// QImage and its readers may be used on any thread; the conversion to the
// premultiplied form a pixmap keeps is done here too.
void PictureFetcher::Decode() {
    for (const auto& [key, file] : pictures_) {
        if (stop_.load()) break;
        QImage image;
        QImageReader reader(file);
        // A failed read leaves the image null, so nothing is stored, but done_ still moves past
        // it.
        if (reader.read(&image) && image.hasAlphaChannel()) {
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        }
        std::lock_guard lock(mutex_);
        if (!image.isNull()) ready_.insert(key, std::move(image));
        ++done_;
        decoded_.notify_all();
    }
    std::lock_guard lock(mutex_);
    // done_ is set to the full count even after an early stop, so no Take is left waiting.
    done_ = pictures_.size();
    decoded_.notify_all();
}

std::optional<QImage> PictureFetcher::Take(const QString& key) {
    const auto wanted = std::find_if(pictures_.begin(), pictures_.end(), [&](const auto& p) { return p.first == key; });
    if (wanted == pictures_.end()) return std::nullopt;
    const auto position = static_cast<std::size_t>(wanted - pictures_.begin());
    std::unique_lock lock(mutex_);
    // For example, the third key in the list waits until done_ is at least 3.
    decoded_.wait(lock, [&] { return done_ > position; });
    const auto found = ready_.find(key);
    if (found == ready_.end()) return std::nullopt;
    QImage image = std::move(found.value());
    ready_.erase(found);
    return image;
}

}  // namespace DUI
