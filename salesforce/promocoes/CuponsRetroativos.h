#pragma once
// The retroactive coupons of the twenty-year promotion, in one server call: every candidate invoice (paid
// ones of 07/2016 to 09/2016 without a coupon) gets its coupon and, the first time for its contract, one per
// whole year of membership, each candidate all or nothing. A failure stops the batch; the candidates done
// before keep their coupons, and a new run skips them.
#include <QString>
#include <functional>

namespace db { class Connection; }

namespace promocoes {

class TCuponsRetroativos {
public:
    explicit TCuponsRetroativos(db::Connection *c = nullptr) : m_conn(c) {}

    // Told what the batch is doing: "Fazendo select... ", then "Gerando cupons... ".
    std::function<void(const QString &)> Status;

    // Runs the batch; false with the message in Erro when the server refused or failed.
    bool Executa(QString &Erro);

    int Candidatos() const { return m_candidatos; }
    int Cupons() const { return m_cupons; }

private:
    db::Connection *m_conn;
    int m_candidatos = 0;
    int m_cupons = 0;
};

} // namespace promocoes
