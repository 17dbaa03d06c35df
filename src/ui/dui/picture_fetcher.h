#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace DUI {

// Decodes pictures on a thread of its own, in the order given, so that the
// window's thread finds them ready when it first needs them instead of
// decoding them one after the other while it builds its controls. Each is
// handed out once; the thread ends with the object.
class PictureFetcher {
public:
    // `pictures`: (key, file) in the order they are wanted.
    explicit PictureFetcher(std::vector<std::pair<QString, QString>> pictures);
    ~PictureFetcher();
    PictureFetcher(const PictureFetcher&) = delete;
    PictureFetcher& operator=(const PictureFetcher&) = delete;

    // The picture of `key`, waiting for it while it is being decoded;
    // nothing when it was never asked for, was taken before, or could not be
    // read (the caller then reads the file itself).
    std::optional<QImage> Take(const QString& key);

private:
    void Decode();

    std::vector<std::pair<QString, QString>> pictures_;
    std::mutex mutex_;
    std::condition_variable decoded_;
    QHash<QString, QImage> ready_;
    std::size_t done_ = 0;  // pictures_[0, done_) are decoded (or failed)
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace DUI
