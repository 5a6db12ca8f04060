#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mirulan {

// The radical window without widgets: the radicals of the chosen stroke
// group, the clicked radical's line, its stroke labels and the characters of
// the grid.  Works on its own copy of the radical list text, taken when the
// window is created.
class RadicalWindowState {
public:
    RadicalWindowState(); // copies the program-wide radical list text

    // The stroke-group choice; "所有部首" at start.
    void choose(const QString &choice);
    const QString &choice() const { return m_choice; }
    const QStringList &entries() const { return m_entries; }
    // Drawn as a heading: one of the 13 headings while all radicals are shown.
    bool isHeadingShown(int row) const;

    // A radical clicked in the list; a heading (it holds "画") or no entry
    // changes nothing and returns false.
    bool clickRadical(int row);
    // A stroke label clicked; no label changes nothing.
    bool clickLabel(int row);

    const QString &radicalCaption() const { return m_caption; } // radicalLabel
    const QStringList &labels() const { return m_labels; }
    // The characters the grid shows, down each column of 11.
    const QString &gridCharacters() const { return m_grid; }
    int gridColumns() const;
    QString gridCell(int column, int row) const;

private:
    QByteArray m_list;
    QString m_choice;
    QStringList m_entries;
    QString m_caption;
    QString m_currentSection; // the clicked radical's section followed by "("
    QStringList m_labels;
    QString m_grid;
};

} // namespace mirulan
