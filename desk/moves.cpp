// Moves of the managed windows, and the table of moves still on their way.
//
// A plain SetWindowPos on another program's window waits until that
// window's thread has handled it, so one window that does not answer would
// hold the whole program up. Every move is therefore left queued for the
// window's own thread (SWP_ASYNCWINDOWPOS: the call returns at once; for a
// window of this thread it is an ordinary move). Until the window's thread
// has answered, the scan counts it at its target, so the moves that follow
// (switches, gathering, Quit) start from where it was sent, as if it had
// answered at once.
//
// Each move is followed by a WM_NULL sent with SendMessageCallbackA, which
// does not wait either. Its answer comes back through this thread's queue
// once the window's thread has handled it, and that thread handles what was
// queued to it in order, so the answer says that the move has been dealt
// with: wherever the window stands from then on is its real place (the user
// may move it, or it refused the move). A window whose answer is overdue is
// one that does not respond. While no move is outstanding the scan reads
// nothing more than before.
#include "desk.h"

OutstandingMovesRecord OutstandingMoves;

// An answer this late: the window does not respond. One that answers does
// within a few milliseconds.
enum { NotRespondingMs = 500 };

static int FindOutstanding(HWND window)
{
    OutstandingMovesRecord &m = OutstandingMoves;
    for (int i = 0; i < m.Count; i++)
        if (m.Entries[i].Handle == window)
            return i;
    return -1;
}

static void RemoveOutstanding(int index)
{
    OutstandingMovesRecord &m = OutstandingMoves;
    m.Entries[index] = m.Entries[m.Count - 1];
    m.Count--;
}

static unsigned NextMoveSerial()
{
    OutstandingMovesRecord &m = OutstandingMoves;
    if (++m.NextSerial == 0)
        m.NextSerial = 1;
    return m.NextSerial;
}

static unsigned RecordTarget(HWND window, int x, int y)
{
    OutstandingMovesRecord &m = OutstandingMoves;
    int i = FindOutstanding(window);
    if (i < 0) {
        if (m.Count < MaxOutstandingMoves) {
            i = m.Count++;
        } else {
            // Full (it holds twice the table): the oldest entry gives way.
            i = 0;
            for (int k = 1; k < m.Count; k++)
                if (m.Entries[k].WaitingSince - m.Entries[i].WaitingSince > 0x7FFFFFFFu)
                    i = k;
        }
        m.Entries[i].Handle = window;
        m.Entries[i].WaitingSince = GetTickCount();
    }
    OutstandingMoveRecord &e = m.Entries[i];
    e.Target.x = x;
    e.Target.y = y;
    e.Serial = NextMoveSerial();
    return e.Serial;
}

// The answer to the WM_NULL that followed a move: the window's thread has
// handled everything queued to it before.
static void CALLBACK MoveAnswered(HWND window, UINT, ULONG_PTR serial, LRESULT)
{
    int i = FindOutstanding(window);
    // A later move is not answered for by it.
    if (i < 0 || OutstandingMoves.Entries[i].Serial != (unsigned)serial)
        return;
    RemoveOutstanding(i);
    // The tip need not wait for a scan (none runs while turned off).
    SettleOutstandingMoves();
}

void MoveDeskWindow(HWND Window, long long X, long long Y, UINT Flags)
{
    int x = (int)X, y = (int)Y;
    SetWindowPos(Window, NULL, x, y, 0, 0, Flags | SWP_ASYNCWINDOWPOS);
    if (Flags & SWP_NOMOVE)
        return;
    unsigned serial = RecordTarget(Window, x, y);
    // This thread's own window answers at once, and the entry goes with it.
    if (!SendMessageCallbackA(Window, WM_NULL, 0, 0, MoveAnswered, serial)) {
        int i = FindOutstanding(Window);
        if (i >= 0)
            RemoveOutstanding(i);
    }
}

void RaiseDeskWindow(HWND Window)
{
    SetWindowPos(Window, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

void AtOutstandingTarget(HWND Window, RECT *Rect)
{
    int i = FindOutstanding(Window);
    if (i < 0)
        return;
    // Standing at its target proves nothing: a window sent there and back
    // again during a hang stands at the target all the time.
    const OutstandingMoveRecord &e = OutstandingMoves.Entries[i];
    long long w = (long long)Rect->right - Rect->left, h = (long long)Rect->bottom - Rect->top;
    Rect->left = e.Target.x;
    Rect->top = e.Target.y;
    Rect->right = (LONG)(e.Target.x + w);
    Rect->bottom = (LONG)(e.Target.y + h);
}

void SettleOutstandingMoves()
{
    OutstandingMovesRecord &m = OutstandingMoves;
    const DWORD now = GetTickCount();
    int notResponding = 0;
    for (int i = m.Count - 1; i >= 0; i--) {
        if (!IsWindow(m.Entries[i].Handle)) {
            RemoveOutstanding(i);
            continue;
        }
        if (now - m.Entries[i].WaitingSince >= (DWORD)NotRespondingMs)
            notResponding++;
    }
    if (notResponding != m.NotResponding) {
        m.NotResponding = notResponding;
        if (DeskHooks.NotRespondingChanged != nullptr)
            DeskHooks.NotRespondingChanged(notResponding);
    }
}

int NotRespondingCount()
{
    return OutstandingMoves.NotResponding;
}
