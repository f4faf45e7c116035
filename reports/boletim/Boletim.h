#pragma once
// The management bulletins' queries (after-sales, after-service, optical after-sales), their filter checks
// and the after-sales interval bands. Every chosen key and date travels bound; a range applies from its
// start on and before the day after its end; after-sales and after-service rows come only from the
// branches the user `idUsuario` sees. Calls, complaints, grades and feedback are counted once each by their
// own keys.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QString>

namespace db { class Connection; }

namespace boletim {

// Grouping of every row: 0 regional (region), 1 administrative branch (store), 2 branch (unit).
struct Filtro {
    int idUsuario = 0;
    int agrupamento = 0;
    int idRegional = 0, idFilialAdm = 0, idFilial = 0;   // optical: region, store, unit
    QDate iniAtendimento, fimAtendimento;                // typed dates; null: no attendance range
    QDate iniSegunda, fimSegunda;                        // adhesion / service order / sale date
    QList<int> operacoes, tiposVenda;
};

// The screen's date boxes as typed ("dd/mm/yyyy").
struct Datas {
    bool chkAtendimento = false, chkSegunda = false;
    QString iniAtendimento, fimAtendimento, iniSegunda, fimSegunda;
};
// The checked filters: on a refusal `mensagem` and the field to focus ("chkAdesao", "dtIniAtendimento",
// ...); else the ranges into `f` and the period text.
struct Checagem {
    QString mensagem, campo, periodo;
    bool ok() const { return mensagem.isEmpty(); }
};
Checagem ChecaDatas(const Datas &d, Filtro &f);

// The interval band of a number of days between the start date and the request.
QString Intervalo(int dias);
inline const QStringList &Faixas()
{
    static const QStringList f{QStringLiteral("00 - 02"), QStringLiteral("03 - 05"), QStringLiteral("06 - 08"),
                               QStringLiteral("09 - 15"), QStringLiteral("16 - 30"), QStringLiteral("31 - acima")};
    return f;
}

// The after-sales base set of one bulletin, made once into a temporary table of the connection (every
// request of the three parts, with its rejections and whether the map and interval sections count it), for
// the sections built with it to read instead of each computing the set again. Dropped with the object.
class BaseDoBoletim {
public:
    explicit BaseDoBoletim(const Filtro &f, db::Connection *c = nullptr);
    ~BaseDoBoletim();
    BaseDoBoletim(const BaseDoBoletim &) = delete;
    BaseDoBoletim &operator=(const BaseDoBoletim &) = delete;
private:
    db::Connection *m_conn;
};

// After-sales: the base set (one row per request, three parts) and its sections; with `base`, a section
// reads that bulletin's set (made with the same filter) instead of computing it.
db::ConsultaMontada BasePosVenda(const Filtro &f);
db::ConsultaMontada PosVendaTipo(const Filtro &f, const BaseDoBoletim *base = nullptr);
db::ConsultaMontada PosVendaTipoSolicitacao(const Filtro &f, const BaseDoBoletim *base = nullptr);
db::ConsultaMontada PosVendaTipoRejeicao(const Filtro &f, const BaseDoBoletim *base = nullptr);
db::ConsultaMontada PosVendaMapaSolicitacoes(const Filtro &f, const BaseDoBoletim *base = nullptr);
db::ConsultaMontada PosVendaIntervaloEnvio(const Filtro &f, const BaseDoBoletim *base = nullptr);
db::ConsultaMontada PosVendaAuditoriaMotivo(const Filtro &f);

// After-service sections.
db::ConsultaMontada PosServicoResumo(const Filtro &f);
db::ConsultaMontada PosServicoResumoIndiceInsatisfacao(const Filtro &f);
db::ConsultaMontada PosServicoResumoReclamacaoPorTipo(const Filtro &f);
db::ConsultaMontada PosServicoResumoPorNota(const Filtro &f);
db::ConsultaMontada PosServicoReclamacaoDetalhada(const Filtro &f);
// The detailed complaints' order, which tells every row apart: a report reads the list a batch at a time in it.
const QStringList &ChavesReclamacaoDetalhada();

// Optical sections (the chain's regions, stores and units; no branch map).
db::ConsultaMontada PosVendaOticaResumo(const Filtro &f);
db::ConsultaMontada PosVendaOticaPorNota(const Filtro &f);
db::ConsultaMontada PosVendaOticaFeedback(const Filtro &f);

} // namespace boletim

namespace boletim::mensal {

// The first bulletin screen: one competence month [first day, first day of the next month).
struct Filtro {
    int idUsuario = 0;
    int agrupamento = 0;
    int idRegional = 0, idFilialAdm = 0, idFilial = 0;
    QDate mes;                   // first day of the month
};
// "mm/yyyy" into its first day; false for an incomplete or impossible month.
bool Competencia(const QString &texto, QDate &primeiroDia);

// After-sales: requests filed, attended, open rejections and audited sales of the month per group
// (operations 1, 2 and 4 left out); the open rejections per type; the audit status of the month's sales.
db::ConsultaMontada ListaTabela(const Filtro &f);
db::ConsultaMontada RankRejeicao(const Filtro &f);
db::ConsultaMontada RankStatus(const Filtro &f);
// After-service by the orders' registration branch: orders, calls, complaints and grades; complaints per subject.
db::ConsultaMontada ListaRegionaisOS(const Filtro &f);
db::ConsultaMontada ListaTipoRejeicaoOS(const Filtro &f);
// Optical: sales, calls, negative feedback and grades per group; negative feedback per type.
db::ConsultaMontada DadosOtica(const Filtro &f);
db::ConsultaMontada RejeicoesOtica(const Filtro &f);

} // namespace boletim::mensal
