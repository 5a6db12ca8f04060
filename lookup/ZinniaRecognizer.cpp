/*
 * Turns pen strokes into candidate characters with the zinnia library, behind the
 * HandwritingRecognizer interface. The constructor opens the model or throws, so an object that
 * exists has its model open. candidates() then copies the strokes into one reused zinnia
 * character, has it classified and returns the values in the order of the result.
 */
#include "AppError.h"
#include "HandwritingRecognizer.h"
#include "LookupLog.h"

#include <QFile>
#include <zinnia.h>

namespace mirulan {

namespace {

class ZinniaRecognizer : public HandwritingRecognizer {
public:
    explicit ZinniaRecognizer(const QString &modelPath)
        : m_recognizer(zinnia::Recognizer::create()), m_character(zinnia::Character::create())
    {
        // zinnia maps the model file; opening it costs a few milliseconds.
        if (!m_recognizer->open(QFile::encodeName(modelPath).constData())) {
            qCWarning(lcLookup) << "handwriting model" << modelPath << "cannot be opened:" << m_recognizer->what();
            throw AppError(QStringLiteral("不能打开手写识别的模型文件“%1”，手写查字不能使用。"
                                          "请安装 tegaki-zinnia-simplified-chinese 软件包。")
                               .arg(modelPath));
        }
    }

    QStringList candidates(const QList<QPolygonF> &strokes, double boxSize, int count) override
    {
        QStringList found;
        if (strokes.isEmpty() || count <= 0)
            return found;
        // The character outlives the call; without clear() the strokes of the previous call would
        // be classified along with these.
        m_character->clear();
        m_character->set_width(size_t(boxSize));
        m_character->set_height(size_t(boxSize));
        size_t id = 0;
        for (const QPolygonF &stroke : strokes) {
            if (stroke.isEmpty())
                continue;
            for (const QPointF &p : stroke)
                m_character->add(id, int(p.x()), int(p.y()));
            // Raised only for strokes that gave points, so the ids have no gaps: strokes of 5, 0
            // and 3 points get ids 0, none and 1.
            ++id;
        }
        if (id == 0)
            return found;
        // classify() leaves the result to its caller to delete, and gives null when it fails.
        std::unique_ptr<zinnia::Result> result(m_recognizer->classify(*m_character, size_t(count)));
        if (!result)
            return found;
        for (size_t i = 0; i < result->size(); ++i)
            found.append(QString::fromUtf8(result->value(i)));
        return found;
    }

private:
    std::unique_ptr<zinnia::Recognizer> m_recognizer;
    std::unique_ptr<zinnia::Character> m_character;
};

} // namespace

QString defaultHandwritingModel()
{
    return QStringLiteral("/usr/share/tegaki/models/zinnia/handwriting-zh_CN.model");
}

std::unique_ptr<HandwritingRecognizer> createZinniaRecognizer(const QString &modelPath)
{
    return std::make_unique<ZinniaRecognizer>(modelPath);
}

} // namespace mirulan
