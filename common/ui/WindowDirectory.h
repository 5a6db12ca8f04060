#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

namespace mirulan::ui {

// Every window class the launcher, the menu, the tray or another window opens.
enum class WindowClass {
    Pinyin, // 拼音查字
    OtherLookups, // 其他查询
    Character, // 单字查询
    Word, // 词语查询
    Radical, // 部首查字
    AdvancedSearch, // 高级搜索
    Appendix, // 附录
    Idiom, // 成语查询
    FullText, // 全文检索
    Settings, // 设置
    StrokeOrder, // 笔顺动画, from 单字查询
    Handwriting, // 手写查字, from 单字查询
};
inline constexpr int kWindowClassCount = 12;

// How long an instance lives.  Every instance is owned by the application
// (no parent) and shown modally.
enum class Lifetime {
    MadeAtStart, // made once at start-up; closing hides it, its state stays for the next showing
    HiddenOnClose, // a new one at every request; closing hides it
    DestroyedOnClose, // a new one at every request; closing destroys it
};

// The program's fixed table of window lifetimes.
Lifetime lifetimeOf(WindowClass windowClass);

// A window that offers its search input and search button to callers: the
// text goes into the input and the search runs as a click on the button does.
class PresetSearch {
public:
    virtual ~PresetSearch() = default;
    virtual void presetAndSearch(const QString &text) = 0;
};

// Makes, finds and shows the program's windows by class, with the lifetime
// the table gives each class, and holds the program-wide reference to the
// newest instance of each.  A hidden instance that is no longer the newest
// can never be shown again, so it is released; the newest one stays.
class WindowDirectory {
public:
    using Factory = std::function<QWidget *()>;

    WindowDirectory() = default;
    ~WindowDirectory();
    WindowDirectory(const WindowDirectory &) = delete;
    WindowDirectory &operator=(const WindowDirectory &) = delete;

    // The one entry of a class: how to make an instance.  A class without an
    // entry opens nothing.
    void add(WindowClass windowClass, Factory create);
    bool has(WindowClass windowClass) const;

    // Makes the windows of kind MadeAtStart that have an entry.
    void createStartupWindows();

    // The instance a request gets (made now unless MadeAtStart made it
    // already), preset and searched with `preset` when given and the window
    // offers PresetSearch, or prepared by `prepare`, then shown modally.  A
    // MadeAtStart window already on screen is only raised.  What the window's
    // creation throws goes to the caller, an event handler.
    void open(WindowClass windowClass);
    void open(WindowClass windowClass, const QString &preset);
    void open(WindowClass windowClass, const std::function<void(QWidget *)> &prepare);

    // The instance a request would show, made if need be but not shown;
    // nullptr without an entry.
    QWidget *request(WindowClass windowClass);

    // The newest instance of the class, nullptr when none lives.
    QWidget *newest(WindowClass windowClass) const;
    template <class W> W *newest(WindowClass windowClass) const { return dynamic_cast<W *>(newest(windowClass)); }

    // Instances of the class alive now (the newest and older ones not yet released).
    int liveCount(WindowClass windowClass) const;

    // Destroys every instance and forgets the entries: at the program's end
    // and between tests.
    void clear();

private:
    struct Slot {
        Factory create;
        QPointer<QWidget> newest;
        QList<QPointer<QWidget>> older; // released: at once when hidden, else once they hide
    };
    Slot &slot(WindowClass windowClass) { return m_slots[static_cast<int>(windowClass)]; }
    const Slot &slot(WindowClass windowClass) const { return m_slots[static_cast<int>(windowClass)]; }
    void retire(Slot &s);

    std::array<Slot, kWindowClassCount> m_slots;
};

// The program's directory.
WindowDirectory &windows();

} // namespace mirulan::ui
