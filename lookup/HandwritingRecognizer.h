#pragma once

#include <QList>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <memory>

namespace mirulan {

// Turns the strokes drawn so far into candidate characters, best first.  The
// seam of handwriting input: tests give their own, the program Debian's
// zinnia with tegaki's simplified Chinese model.
class HandwritingRecognizer {
public:
    virtual ~HandwritingRecognizer() = default;
    // strokes: each a line of points in writing order, in a square of side boxSize.
    virtual QStringList candidates(const QList<QPolygonF> &strokes, double boxSize, int count) = 0;
};

// Where Debian's tegaki-zinnia-simplified-chinese puts its model.
QString defaultHandwritingModel();

// Throws AppError with a Chinese message naming the model file when it
// cannot be opened (logged with zinnia's reason).
std::unique_ptr<HandwritingRecognizer> createZinniaRecognizer(const QString &modelPath = defaultHandwritingModel());

} // namespace mirulan
