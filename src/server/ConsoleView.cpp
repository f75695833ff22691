#include "server/ConsoleView.h"

#include <algorithm>
#include <atomic>
#include <clocale>
#include <curses.h>
#include <filesystem>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "platform/PathMap.h"
#include "server/CRavelin_ServerDlg.h"

namespace {

enum class Kind { Button, Check, Edit, Selector };

// Columns: test list on the left, the run controls from kMid, the message
// pane from kPane (expanded view on a wide enough terminal).
constexpr int kListWidth = 30;
constexpr int kMid = kListWidth + 2;
constexpr int kPane = kMid + 66;

struct Control {
    int32_t id;
    Kind kind;
    std::string label;
    int row = 0, col = 0, width = 0;
    std::string* text = nullptr;  // edit fields
    bool* flag = nullptr;         // check boxes
};

class ConsoleView {
public:
    explicit ConsoleView(CRavelin_ServerDlg& dialog) : dlg_(dialog) {
        dlg_.SetMessageBox([this](const std::string& caption, const std::string& text) { MessageBox(caption, text); });
        controls_ = {
            {IDC_INITIALIZE, Kind::Button, "Initialize"},
            {IDC_LOAD, Kind::Button, "Load"},
            {IDC_EXIT, Kind::Button, "Exit"},
            {IDC_VIEW, Kind::Button, "View"},
            {IDC_DEMO, Kind::Check, "Demo", 0, 0, 0, nullptr, &dlg_.demo},
            {IDC_XTT, Kind::Edit, "XTT", 0, 0, 0, &dlg_.xttPath},
            {IDC_BROWSE, Kind::Button, "..."},
            {IDC_MULTI_DUT, Kind::Check, "Multi DUT", 0, 0, 0, nullptr, &dlg_.multiDut},
            {IDC_MUX_CONFIG, Kind::Edit, "Multiplex manager configuration file", 0, 0, 0, &dlg_.multiDutConfigFile},
            {IDC_TIMEOUT, Kind::Edit, "Timeout(s)", 0, 0, 0, &dlg_.timeout},
            {IDC_COM, Kind::Edit, "COM", 0, 0, 0, &dlg_.comPort},
            {IDC_DUT, Kind::Edit, "DUT", 0, 0, 0, &dlg_.dutIndex},
            {IDC_UUT_ID, Kind::Edit, "UUT ID", 0, 0, 0, &dlg_.uutId},
            {IDC_RUN, Kind::Button, "Run"},
            {IDC_ABORT, Kind::Button, "Abort"},
            {IDC_STREAM_SELECT, Kind::Selector, "Stream"},
        };
    }

    int Run() {
        while (!dlg_.closeRequested) {
            dlg_.ProcessMessages();
            Draw();
            const int key = getch();
            if (key != ERR) HandleKey(key);
        }
        return 0;
    }

private:
    Control* Find(int32_t id) {
        for (Control& c : controls_)
            if (c.id == id) return &c;
        return nullptr;
    }

    bool Usable(const Control& c) const {
        if (!dlg_.IsEnabled(c.id)) return false;
        if (c.id == IDC_STREAM_SELECT && !PaneShown()) return false;
        return true;
    }

    bool PaneShown() const { return !dlg_.compactNow && COLS >= kPane + 30; }

    void Layout() {
        const int mid = kMid;
        auto place = [&](int32_t id, int row, int col, int width) {
            Control* c = Find(id);
            c->row = row;
            c->col = col;
            c->width = width;
        };
        place(IDC_INITIALIZE, 2, 1, 14);
        place(IDC_LOAD, 3, 1, 14);
        place(IDC_EXIT, 4, 1, 14);
        place(IDC_VIEW, 5, 1, 14);
        place(IDC_DEMO, LINES - 3, 2, 10);
        place(IDC_XTT, 2, mid + 5, 44);
        place(IDC_BROWSE, 2, mid + 51, 5);
        place(IDC_MULTI_DUT, 4, mid, 14);
        place(IDC_MUX_CONFIG, 6, mid + 1, 36);
        place(IDC_TIMEOUT, 6, mid + 39, 8);
        place(IDC_COM, 6, mid + 51, 5);
        place(IDC_DUT, 6, mid + 58, 4);
        place(IDC_UUT_ID, 9, mid + 9, 20);
        place(IDC_RUN, 9, mid + 32, 9);
        place(IDC_ABORT, 9, mid + 43, 9);
        place(IDC_STREAM_SELECT, 1, kPane, 20);
    }

    void DrawControl(const Control& c, bool focused) {
        const bool enabled = dlg_.IsEnabled(c.id);
        attr_t a = enabled ? A_NORMAL : A_DIM;
        if (focused) a |= A_REVERSE;
        switch (c.kind) {
            case Kind::Button: {
                std::string text = enabled ? "[ " + c.label + " ]" : "  " + c.label + "  ";
                attron(a);
                mvaddnstr(c.row, c.col, text.c_str(), c.width);
                attroff(a);
                break;
            }
            case Kind::Check: {
                const std::string text = std::string("[") + (*c.flag ? "x" : " ") + "] " + c.label;
                attron(a);
                mvaddnstr(c.row, c.col, text.c_str(), c.width);
                attroff(a);
                break;
            }
            case Kind::Edit: {
                std::string shown = *c.text;
                const size_t w = static_cast<size_t>(c.width);
                if (shown.size() >= w) shown = shown.substr(shown.size() - (w - 1));
                shown.resize(w, '_');
                attron(a);
                mvaddnstr(c.row, c.col, shown.c_str(), c.width);
                attroff(a);
                break;
            }
            case Kind::Selector: {
                const std::string text =
                    "< " + (dlg_.selectedStream.empty() ? std::string("(select)") : dlg_.selectedStream) + " >";
                attron(a);
                mvaddnstr(c.row, c.col, text.c_str(), c.width);
                attroff(a);
                break;
            }
        }
    }

    void Box(int top, int left, int height, int width, const char* label) {
        mvhline(top, left, ACS_HLINE, width);
        mvhline(top + height - 1, left, ACS_HLINE, width);
        mvvline(top, left, ACS_VLINE, height);
        mvvline(top, left + width - 1, ACS_VLINE, height);
        mvaddch(top, left, ACS_ULCORNER);
        mvaddch(top, left + width - 1, ACS_URCORNER);
        mvaddch(top + height - 1, left, ACS_LLCORNER);
        mvaddch(top + height - 1, left + width - 1, ACS_LRCORNER);
        if (label && *label) mvprintw(top, left + 2, " %s ", label);
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::string line;
        for (char ch : text) {
            if (ch == '\r') continue;
            if (ch == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += ch;
            }
        }
        if (!line.empty()) lines.push_back(line);
        return lines;
    }

    void Draw() {
        erase();
        Layout();
        const int mid = kMid;
        mvprintw(0, 1, "Version: %s", dlg_.versionText.c_str());
        mvaddstr(0, mid, dlg_.title.c_str());
        mvaddstr(2, mid, "XTT");
        mvaddstr(5, mid + 1, "Multiplex manager configuration file");
        mvaddstr(5, mid + 39, "Timeout(s)");
        mvaddstr(5, mid + 51, "COM");
        mvaddstr(5, mid + 58, "DUT");
        mvaddstr(9, mid, "UUT ID");

        // Test list.
        const int listTop = 7, listHeight = std::max(3, LINES - 11);
        Box(listTop - 1, 0, listHeight + 2, kListWidth, "");
        const int first = std::max(0, static_cast<int>(dlg_.listLines.size()) - listHeight);
        for (int i = 0; i < listHeight && first + i < static_cast<int>(dlg_.listLines.size()); ++i)
            mvaddnstr(listTop + i, 1, dlg_.listLines[static_cast<size_t>(first + i)].c_str(), kListWidth - 2);

        // Status.
        Box(11, mid, 6, 60, "Status");
        const int barWidth = 56;
        const int span = dlg_.progressMax - dlg_.progressMin;
        int filled = 0;
        if (span > 0)
            filled = std::clamp((dlg_.progressPos - dlg_.progressMin) * barWidth / span, 0, barWidth);
        else if (dlg_.progressPos >= dlg_.progressMax && dlg_.status != "IDLE")
            filled = barWidth;
        mvaddstr(12, mid + 2, std::string(static_cast<size_t>(filled), '#').c_str());
        attron(A_BOLD);
        mvaddnstr(13, mid + 2, dlg_.status.c_str(), 56);
        attroff(A_BOLD);
        mvprintw(15, mid + 2, "Last Result: %.42s", dlg_.resultAddress.c_str());
        mvaddstr(18, mid, "SubErrorCode        [                ]");
        mvaddstr(19, mid, "SubErrorCodeString  [                ]");
        mvaddnstr(LINES - 1, 0,
                  "F1 About  F2 Initialize (Ctrl+I)  F3 Load  F4 Run  F5 Abort  F8 Exit  F9 View  Tab/Shift+Tab move  "
                  "Enter/Space press",
                  COLS - 1);

        if (PaneShown()) {
            const int left = kPane, width = std::min(COLS - left, 90), top = 2, height = LINES - 4;
            const std::string* text = nullptr;
            const char* label = "";
            if (dlg_.IsVisible(IDC_DEBUG_VIEW)) text = &dlg_.debugView, label = "Debug";
            else if (dlg_.IsVisible(IDC_LOG_VIEW)) text = &dlg_.logView, label = "Log";
            else if (dlg_.IsVisible(IDC_ERROR_VIEW)) text = &dlg_.errorView, label = "Error";
            if (text) {
                Box(top, left, height, width, label);
                const std::vector<std::string> lines = Lines(*text);
                const int rows = height - 2;
                const int start = std::max(0, static_cast<int>(lines.size()) - rows);
                for (int i = 0; i < rows && start + i < static_cast<int>(lines.size()); ++i)
                    mvaddnstr(top + 1 + i, left + 1, lines[static_cast<size_t>(start + i)].c_str(), width - 2);
            }
        }
        if (focus_ >= controls_.size() || !Usable(controls_[focus_])) MoveFocus(1);
        for (size_t i = 0; i < controls_.size(); ++i) {
            const Control& c = controls_[i];
            if (c.id == IDC_STREAM_SELECT && !PaneShown()) continue;
            DrawControl(c, i == focus_);
        }
        refresh();
    }

    void MoveFocus(int step) {
        const size_t n = controls_.size();
        for (size_t tries = 0; tries < n; ++tries) {
            focus_ = (focus_ + n + static_cast<size_t>(step < 0 ? n - 1 : 1)) % n;
            if (Usable(controls_[focus_])) return;
        }
    }

    void Activate(Control& c) {
        if (!Usable(c)) return;
        switch (c.id) {
            case IDC_INITIALIZE: dlg_.OnInitialize(); break;
            case IDC_LOAD: dlg_.OnLoad(); break;
            case IDC_EXIT: dlg_.OnExit(); break;
            case IDC_VIEW: dlg_.OnView(); break;
            case IDC_RUN: dlg_.OnRun(); break;
            case IDC_ABORT: dlg_.OnAbort(); break;
            case IDC_BROWSE: Browse(); break;
            case IDC_DEMO: dlg_.demo = !dlg_.demo; break;
            case IDC_MULTI_DUT:
                dlg_.multiDut = !dlg_.multiDut;
                dlg_.OnMultiDut();
                break;
            case IDC_STREAM_SELECT: {
                const auto& choices = dlg_.streamChoices;
                if (choices.empty()) break;
                auto it = std::find(choices.begin(), choices.end(), dlg_.selectedStream);
                const size_t next = it == choices.end() ? 0 : (static_cast<size_t>(it - choices.begin()) + 1) % choices.size();
                dlg_.OnStreamSelect(choices[next]);
                break;
            }
            default: break;
        }
    }

    void HandleKey(int key) {
        switch (key) {
            case KEY_F(1): dlg_.OnAbout(); return;
            case KEY_F(2): dlg_.OnHotKey(MOD_CONTROL, VK_I); return;
            case KEY_F(3): dlg_.OnHotKey(0, VK_F3); return;
            case KEY_F(4): dlg_.OnHotKey(0, VK_F4); return;
            case KEY_F(5): dlg_.OnHotKey(0, VK_F5); return;
            case KEY_F(8): dlg_.OnHotKey(0, VK_F8); return;
            case KEY_F(9): dlg_.OnHotKey(0, VK_F9); return;
            case '\t': case KEY_DOWN: MoveFocus(1); return;
            case KEY_BTAB: case KEY_UP: MoveFocus(-1); return;
            default: break;
        }
        if (focus_ >= controls_.size()) return;
        Control& c = controls_[focus_];
        if (c.kind == Kind::Edit) {
            if (!Usable(c)) return;
            if (key == KEY_BACKSPACE || key == 127 || key == 8) {
                if (!c.text->empty()) c.text->pop_back();
            } else if (key == '\n' || key == KEY_ENTER) {
                MoveFocus(1);
            } else if (key >= 32 && key < 256) {
                c.text->push_back(static_cast<char>(key));
            }
            return;
        }
        if (key == '\n' || key == KEY_ENTER || key == ' ' ||
            (c.kind == Kind::Selector && (key == KEY_LEFT || key == KEY_RIGHT)))
            Activate(c);
    }

    // A line of input at the bottom of the screen; empty when cancelled (Esc).
    std::string Prompt(const std::string& label, std::string text) {
        for (;;) {
            move(LINES - 2, 0);
            clrtoeol();
            attron(A_REVERSE);
            mvaddnstr(LINES - 2, 0, (label + text).c_str(), COLS - 1);
            attroff(A_REVERSE);
            refresh();
            const int key = getch();
            if (key == ERR) continue;
            if (key == 27) return std::string();
            if (key == '\n' || key == KEY_ENTER) return text;
            if (key == KEY_BACKSPACE || key == 127 || key == 8) {
                if (!text.empty()) text.pop_back();
            } else if (key >= 32 && key < 256) {
                text.push_back(static_cast<char>(key));
            }
        }
    }

    void Browse() {
        std::string path = Prompt("Open XTT: ", dlg_.xttPath);
        if (path.empty()) return;
        if (std::filesystem::path(path).extension().empty()) path += ".xtt";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(platform::MapPath(path), ec)) {
            MessageBox("Open XTT", path + "\nFile not found.");
            return;
        }
        dlg_.OnBrowse(path);
    }

    void MessageBox(const std::string& caption, const std::string& text) {
        const std::vector<std::string> lines = Lines(text);
        size_t width = caption.size() + 6;
        for (const std::string& l : lines) width = std::max(width, l.size() + 4);
        width = std::min<size_t>(width, static_cast<size_t>(std::max(COLS - 2, 10)));
        const int height = static_cast<int>(lines.size()) + 4;
        const int top = std::max(0, (LINES - height) / 2), left = std::max(0, (COLS - static_cast<int>(width)) / 2);
        for (int r = 0; r < height; ++r) mvhline(top + r, left, ' ', static_cast<int>(width));
        Box(top, left, height, static_cast<int>(width), caption.c_str());
        for (size_t i = 0; i < lines.size(); ++i)
            mvaddnstr(top + 1 + static_cast<int>(i), left + 2, lines[i].c_str(), static_cast<int>(width) - 4);
        attron(A_REVERSE);
        mvaddstr(top + height - 2, left + static_cast<int>(width) / 2 - 3, "[ OK ]");
        attroff(A_REVERSE);
        refresh();
        for (;;) {
            const int key = getch();
            if (key == '\n' || key == KEY_ENTER || key == ' ' || key == 27) break;
        }
    }

    CRavelin_ServerDlg& dlg_;
    std::vector<Control> controls_;
    size_t focus_ = 0;
};

std::atomic<CRavelin_ServerDlg*> g_consoleDialog{nullptr};

// Exception reports ask the operator through the console.
void ConsoleOperatorError(const std::string& text) {
    if (CRavelin_ServerDlg* dialog = g_consoleDialog.load()) dialog->ShowOperatorError(text);
}

}  // namespace

int RunOperatorConsole(const CCustomCommandLineInfo& info) {
    CRavelin_ServerDlg dialog;
    dialog.ApplyCommandLine(info);
    dialog.OnInitDialog();
    std::setlocale(LC_ALL, "");  // line drawing and texts in the terminal's encoding
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    timeout(100);
    int status = 0;
    {
        ConsoleView view(dialog);
        g_consoleDialog = &dialog;
        SetOperatorErrorDialog(&ConsoleOperatorError);
        status = view.Run();
        SetOperatorErrorDialog(nullptr);
        g_consoleDialog = nullptr;
        // The dialog waits for a running test to complete.
        dialog.SetMessageBox(nullptr);
        if (dialog.RunThreadActive()) {
            mvaddstr(LINES - 2, 0, "Waiting for the running test to complete...");
            refresh();
        }
    }
    endwin();
    return status;
}
