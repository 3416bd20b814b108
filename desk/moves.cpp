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
// A move is followed by a WM_NULL sent with SendMessageCallbackA, which
// does not wait either. Its answer comes back through this thread's queue
// once the window's thread has handled it, and that thread handles what was
// queued to it in order, so the answer says that the move has been dealt
// with: wherever the window stands from then on is its real place (the user
// may move it, or it refused the move). A window whose answer is overdue is
// one that does not respond. While no move is outstanding the scan reads
// nothing more than before.
//
// The moves of a switch send no WM_NULL, which under Wine costs as much as
// the move itself: the next scan settles the windows it finds have made
// their moves (see AtOutstandingTarget) and sends the WM_NULL for the
// others, which may come after any number of moves.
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

static void RecordTarget(HWND window, int x, int y, const RECT *from)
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
        OutstandingMoveRecord &added = m.Entries[i];
        added.Handle = window;
        added.WaitingSince = GetTickCount();
        added.ProbedSerial = 0;
        added.HasOrigin = from != nullptr;
        added.Moves = 0;
        if (from != nullptr) {
            added.Origin.x = from->left;
            added.Origin.y = from->top;
        }
    }
    OutstandingMoveRecord &e = m.Entries[i];
    if (e.Moves < 2)
        e.Moves++;
    e.Target.x = x;
    e.Target.y = y;
    e.Serial = NextMoveSerial();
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

// The WM_NULL after the latest move of entry `index`.
static void Probe(int index)
{
    OutstandingMoveRecord &e = OutstandingMoves.Entries[index];
    HWND window = e.Handle;
    unsigned serial = e.Serial;
    e.ProbedSerial = serial;
    // This thread's own window answers at once, and the entry goes with it.
    if (!SendMessageCallbackA(window, WM_NULL, 0, 0, MoveAnswered, serial)) {
        int i = FindOutstanding(window);
        if (i >= 0)
            RemoveOutstanding(i);
    }
}

void MoveDeskWindow(HWND Window, long long X, long long Y, UINT Flags)
{
    int x = (int)X, y = (int)Y;
    SetWindowPos(Window, NULL, x, y, 0, 0, Flags | SWP_ASYNCWINDOWPOS);
    if (Flags & SWP_NOMOVE)
        return;
    NoteMovedWindow(Window, x, y);
    RecordTarget(Window, x, y, nullptr);
    Probe(FindOutstanding(Window));
}

void QueueDeskWindowMove(HWND Window, const RECT &From, long long X, long long Y, UINT Flags)
{
    int x = (int)X, y = (int)Y;
    SetWindowPos(Window, NULL, x, y, 0, 0, Flags | SWP_ASYNCWINDOWPOS);
    if (Flags & SWP_NOMOVE)
        return;
    NoteMovedWindow(Window, x, y);
    RecordTarget(Window, x, y, &From);
}

void ProbeOutstandingMoves()
{
    OutstandingMovesRecord &m = OutstandingMoves;
    // An answer given at once removes entries: each index is checked again.
    for (int i = m.Count - 1; i >= 0; i--)
        if (i < m.Count && m.Entries[i].ProbedSerial != m.Entries[i].Serial)
            Probe(i);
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
    const OutstandingMoveRecord &e = OutstandingMoves.Entries[i];
    if (e.HasOrigin) {
        // Only its own thread moves a window: found at its target it has made
        // a move there, and the moves still queued to it end there too (but a
        // window sent there and back again during a hang stands at its
        // target all the time); found elsewhere than where it stood, after
        // one move, it has made that move and has been moved since.
        bool atTarget = Rect->left == e.Target.x && Rect->top == e.Target.y;
        bool atOrigin = Rect->left == e.Origin.x && Rect->top == e.Origin.y;
        bool targetIsOrigin = e.Origin.x == e.Target.x && e.Origin.y == e.Target.y;
        if ((atTarget && !targetIsOrigin) || (e.Moves == 1 && !atTarget && !atOrigin)) {
            RemoveOutstanding(i);
            return;
        }
    }
    long long w = (long long)Rect->right - Rect->left, h = (long long)Rect->bottom - Rect->top;
    Rect->left = e.Target.x;
    Rect->top = e.Target.y;
    Rect->right = (LONG)(e.Target.x + w);
    Rect->bottom = (LONG)(e.Target.y + h);
}

bool OutstandingTarget(HWND Window, POINT *Target)
{
    const OutstandingMovesRecord &m = OutstandingMoves;
    int count = m.Count < 0 ? 0 : (m.Count > MaxOutstandingMoves ? MaxOutstandingMoves : m.Count);
    for (int i = 0; i < count; i++)
        if (m.Entries[i].Handle == Window) {
            *Target = m.Entries[i].Target;
            return true;
        }
    return false;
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
