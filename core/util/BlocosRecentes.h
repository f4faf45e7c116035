#pragma once
// The blocks of a long list's rows used last, by block number. A list that reads its rows a block at a time
// keeps only these, so its memory does not grow with the rows read: each use marks a block, and keeping a new
// one past the limit drops the one used longest ago.
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

namespace util {

template <typename Bloco>
class BlocosRecentes {
public:
    // Block n, marked as used now; null when it is not kept.
    Bloco *acha(int n)
    {
        const auto it = m_blocos.find(n);
        if (it == m_blocos.end())
            return nullptr;
        it->second.uso = ++m_relogio;
        return &it->second.bloco;
    }
    // Keeps block n, marked as used now; with `maximo` blocks kept already (at least one), the one used
    // longest ago goes first.
    Bloco &guarda(int n, Bloco bloco, std::size_t maximo)
    {
        if (!m_blocos.empty() && m_blocos.size() >= std::max<std::size_t>(1, maximo))
            m_blocos.erase(std::min_element(m_blocos.begin(), m_blocos.end(),
                                            [](const auto &a, const auto &b) { return a.second.uso < b.second.uso; }));
        return m_blocos.insert_or_assign(n, Guardado{std::move(bloco), ++m_relogio}).first->second.bloco;
    }
    void limpa() { m_blocos.clear(); }

private:
    struct Guardado {
        Bloco bloco;
        quint64 uso;   // when it was last used
    };
    std::map<int, Guardado> m_blocos;
    quint64 m_relogio = 0;
};

} // namespace util
