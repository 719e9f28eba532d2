#pragma once

namespace ui
{

// Hourglass pointer for the lifetime of the guard; restored on every path,
// also when an exception leaves the scope. Guards nest.
class CursorEspera
{
  public:
    CursorEspera();
    // Only when 'mostrar': work too short to notice leaves the pointer alone
    // (changing it twice costs more than such work under a display server).
    explicit CursorEspera(bool mostrar);
    ~CursorEspera();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;

    // Gives the pointer back before the end of the scope (idempotent).
    void restaura();

  private:
    bool activo_ = false;
};

} // namespace ui
