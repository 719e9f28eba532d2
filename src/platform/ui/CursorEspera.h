#pragma once

namespace ui
{

// Hourglass pointer for the lifetime of the guard; restored on every path,
// also when an exception leaves the scope. Guards nest.
class CursorEspera
{
  public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;

    // Gives the pointer back before the end of the scope (idempotent).
    void restaura();

  private:
    bool activo_ = false;
};

} // namespace ui
