#pragma once
// The paging of a list model that reads its rows from the server as its view scrolls (canFetchMore /
// fetchMore, each page following the last row held): the first page comes at once, each page read doubles
// the next one up to the largest, so a list scrolled far down is read, and laid out again by its view, only a
// few times; a page that comes short ends the reading.
#include <QtGlobal>
#include <functional>

namespace ui {

class LeituraEmPaginas {
public:
    // The first page's size and the largest page.
    int PrimeiraPagina = 200;
    int MaiorPagina = 16000;
    // How a page read while the view scrolls runs (the screen shows its failure; by default it throws). A
    // failed reading ends: the rows read stay.
    std::function<void(const std::function<void()> &)> Executa;

protected:
    // The reading starts over: the first page's size, nothing to fetch until a page has been read.
    void comecaLeitura()
    {
        m_pagina = qMax(1, PrimeiraPagina);
        m_lendo = false;
    }
    void terminaLeitura() { m_lendo = false; }
    // Pages remain to be read.
    bool lendo() const { return m_lendo; }
    // The size of the page to read now.
    int pagina() const { return m_pagina; }
    // A page of `n` rows was read: a full one leaves more to read; the next page is larger.
    void paginaLida(qsizetype n)
    {
        m_lendo = n >= m_pagina;
        m_pagina = qMin(m_pagina * 2, qMax(MaiorPagina, m_pagina));
    }
    // Reads a page (`le`) through Executa, or at once; a failure ends the reading.
    void lePaginaPor(const std::function<void()> &le)
    {
        const auto protegida = [this, &le] {
            try {
                le();
            } catch (...) {
                m_lendo = false;
                throw;
            }
        };
        if (Executa)
            Executa(protegida);
        else
            protegida();
    }

private:
    int m_pagina = 0;
    bool m_lendo = false;
};

} // namespace ui
