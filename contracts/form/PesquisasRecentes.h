#pragma once
#include <QDate>
#include <QList>
#include <QString>

// One recent search of the contract window.
struct TContractSearch {
    QString Tipo;         // caption of the search kind
    QString Pesquisado;   // the text searched
    QString DataHora;     // server date-time "dd/mm/yyyy hh:nn"
    QString Usuario;      // the logged user's name
};

// The window's recent searches, in the order they were made.
using TContractSearchList = QList<TContractSearch>;

namespace contrato {

// "dados_pesquisa.txt" in the user's settings folder.
QString ArquivoPesquisas();

// Reads the file into `lista` (emptied first): entries are appended while their date is not before
// `hoje`; reading stops at the first older one. A file that cannot be read is written back with the
// lines read so far (a missing one is created empty).
void CarregaPesquisas(TContractSearchList &lista, const QString &arquivo, const QDate &hoje);
// Writes every entry, one line each: "Tipo=...,Pesquisado=...,DataHora=...,Usuario=...". Throws
// std::runtime_error when the file cannot be written.
void SalvaPesquisas(const TContractSearchList &lista, const QString &arquivo);

// Title of the recent-search menu and the caption of one entry.
QString TituloMenuPesquisas();
QString TextoItemPesquisa(const TContractSearch &p);
// The question asked before repeating a search.
QString PerguntaPesquisa(const TContractSearch &p);

} // namespace contrato
