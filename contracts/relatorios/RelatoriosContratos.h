#pragma once
// Queries of the contract reports and workbooks. Every filter travels as a bound value; a key of 0 or an
// empty key list means "no restriction"; a period D1..D2 keeps every moment of D2.
#include <QDate>
#include <QList>
#include <QString>
#include <QVector>

#include "contracts/relatorios/PlanilhasContratos.h"

namespace db { class Query; }

namespace contratos {

struct FiltroHistorico {
    int cdContrato = 0;
    QDate inicio, fim;
    int idTipo = 0, idRegional = 0, idFilialAdm = 0, idFilial = 0, idUsuario = 0;
};
// Dataset "Historico": every entry of the period, by contract and date.
void AbreHistorico(db::Query &q, const FiltroHistorico &f);

struct FiltroPendentes {
    int idFilialAdm = 0, idFilial = 0, idUsuario = 0;
};
// Dataset "Historico": every entry of the contracts with a new-contract entry (kind 6) and no printed
// entry (kind 7), with the whole days since each entry (qtdDias).
void AbrePendentes(db::Query &q, const FiltroPendentes &f);

struct FiltroAdesoes {
    QDate inicio, fim;      // payment period
    QDate adesao;           // new adhesion on or after
    int idEmpresa = 0, idFilialAdm = 0, idFilial = 0;
};
// Datasets "frxDBDataset1" (per company and branch) and "frxDBDataset2" (the three lines: adhesion fee,
// first fee, second fee), both counted from the same invoices so their totals agree. A monthly fee is the
// first when no other monthly fee of the contract is due before it since the new adhesion, the second
// when exactly one is (a first fee paid late is still the first).
void AbreAdesoes(db::Query &detalhe, db::Query &resumo, const FiltroAdesoes &f);

struct FiltroPlanos {
    int idRegional = 0, idFilialAdm = 0, idFilial = 0;
    QList<int> servicos;
    QDate inicio, fim;      // adhesion to the plan
};
// Dataset "relatorio": active contracts (status 1) per regional and branch holding the services, each
// contract once.
void AbreContratosPorPlano(db::Query &q, const FiltroPlanos &f);

struct FiltroDocumentoInvalido {
    QDate adesao;           // contracts adhered up to this date
    int idRegional = 0, idFilialAdm = 0, idFilial = 0, idStatusAdimplencia = 0;
};
// Dataset "Relatorio": active contracts (1, 4) whose holder's CPF or CNPJ is not valid.
void AbreDocumentoInvalido(db::Query &q, const FiltroDocumentoInvalido &f);

struct FiltroFalecidos {
    int idRegional = 0, idFilialAdm = 0, idFilial = 0;
    enum Data { SemFiltro = 0, Adesao = 1, Falecimento = 2 } tipoData = SemFiltro;
    QDate inicio, fim;
};
// Dataset "Relatorio": active contracts (1, 4) whose holder died and is the deceased of a funeral
// service order; one row per contract, its orders joined.
void AbreFalecidos(db::Query &q, const FiltroFalecidos &f);

struct FiltroTransferencias {
    QList<int> empresas, regionais, filiaisAdm, filiais, concorrentes;
    QDate inicio, fim;
    enum Concorrente { Tudo = 0, Sim = 1, Nao = 2 } comConcorrente = Tudo;
};
// "Analitico" rows (by branch and adhesion) and the three summaries counted from them.
void AbreTransferencias(db::Query &analitico, const FiltroTransferencias &f);
void AbreResumoTransferencias(db::Query &q, const QString &coluna, const FiltroTransferencias &f);

struct FiltroCompetencia {
    QString competencia;    // "mm/yyyy"
    QList<int> empresas, regionais, filiaisAdm, filiais, areas, meses;
    int diaVencimento = 0;  // 0: any
    bool somenteAniversario = false;
};
void AbreCompetencia(db::Query &q, const FiltroCompetencia &f);

// The three sections of the funeral-services workbook; an empty company list means every company.
void LeServicosFunerarios(const QList<int> &empresas, QVector<ServicoFunerario> &unicos,
                          QVector<ServicoFunerario> &semEmpresa, QVector<ServicoFunerario> &repetidos);

// Lists of the filter screens (key 0: not chosen).
QString SqlRegionais();                                  // active regionals
QString SqlFiliaisAdm();                                 // active, :reg :emp
QString SqlFiliais();                                    // :fa :reg :emp
QString SqlUsuarios();                                   // "login - name", :fa :fil :reg
QString SqlEmpresas();                                   // active companies
QString SqlEmpresasDosRamos();                           // check lists of the transfer and competence screens
QString SqlRegionaisDosRamos();                          // :emp
QString SqlFiliaisAdmDosRamos();                         // :emp :reg
QString SqlFiliaisDosRamos();                            // :emp :reg :fa

} // namespace contratos
