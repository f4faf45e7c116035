#pragma once
// The MAPFRE capitalization-title files without widgets: the request file NEW and the payment file PAG
// (their lines and names), the answer file TIT read into its titles, the 17-digit value, and the writes of
// the three screens (each one action, refused with the server's reason).
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace seguradoras {

// ---- values

// A title value "0,02880" (comma or point, up to 8 decimals, not negative, below 10^8) in units of 10^-8;
// empty when the text is no such value. Read from the text itself, whatever the local settings.
std::optional<qint64> ValorTitulo(const QString &texto);
// A value in units of 10^-8 as 17 digits: nine integer and eight decimal digits, no separator
// (2880000 -> "00000000002880000").
QString Valor17(qint64 valor);
// The same value as the server's decimal text ("0.02880000").
QString ValorTituloSql(qint64 valor);
// A competence "mm/yyyy" of a month from 1900 to 2100.
bool CompetenciaValida(const QString &competencia);

// ---- NEW

struct SolicitacaoNEW {
    int nnArquivo = 0;
    QString cdCliente, cdPlano, nnRemessa, cdCompetencia;
    int qtTitulos = 0;
    QDateTime dtGeracao;
};
QStringList LinhasNEW(const SolicitacaoNEW &s);
// "MCAP_II_NEW_" + plan + "_" + ddmmyy + "_01.txt"
QString NomeArquivoNEW(const SolicitacaoNEW &s);

// ---- PAG

struct ArquivoPAG {
    int nnArquivo = 0;
    QString cdCliente, cdPlano, nnRemessa, nnSeqArquivoNoDia;
    QDate dtSorteio;
    QDateTime dtGeracao;
    qint64 vlTitulo = 0;   // units of 10^-8
};
struct TituloPAG {
    int nnTitulo = 0;
    QString cdContrato;    // empty: the title has no invoice
};
// Header, one "D" line per title (batch = greatest batch of all titles + 1) and the trailer.
QStringList LinhasPAG(const ArquivoPAG &a, const QList<TituloPAG> &titulos, int maiorLote);
// "MCAP_II_PAG_" + plan + "_" + ddmmyy + "_" + day sequence in 2 digits + ".txt"
QString NomeArquivoPAG(const ArquivoPAG &a);

// ---- TIT

struct ArquivoTIT {
    QString nnRemessa;              // header, positions 18-27
    int qtTitulos = 0;              // trailer, positions 2-10
    QList<int> titulos;             // "D" lines, positions 35-42
    QStringList lotes;              // "D" lines, positions 32-34
    QString erro;                   // why the file is refused; empty when read
    bool valido() const { return erro.isEmpty(); }
};
// Reads the lines of a TIT file; any fault refuses the whole file (erro says which line and why).
ArquivoTIT LeTIT(const QStringList &linhas);
// The lines of a file in the ANSI code page, without their line ends; empty (erro set) when unreadable.
QStringList LinhasDoArquivo(const QString &caminho, QString *erro);

// Writes the lines in Windows-1252, each ended by CR LF, under a temporary name renamed to `caminho` when
// complete; throws std::runtime_error (in Portuguese) when it cannot.
void GravaArquivoTexto(const QString &caminho, const QStringList &linhas);

// ---- writes (each one transaction)

// Records a request; the server gives its number, remittance and time.
SolicitacaoNEW SolicitaTitulos(const QString &cdCliente, const QString &cdPlano, int qtTitulos, const QString &competencia,
                               int *idArquivo = nullptr);
void ExcluiSolicitacao(int idArquivo);
// The titles of a TIT file, all or none; the number written.
int GravaTitulosTIT(const QString &nomeArquivo, const QString &competencia, const ArquivoTIT &tit);
// A PAG file with every title of the competence that no PAG file holds; the file's key.
int GeraPAG(const QDate &dtSorteio, const QString &cdCliente, const QString &cdPlano, qint64 vlTitulo,
            const QString &competencia, int *qtTitulos = nullptr);
void ExcluiPAG(int idArquivo);

// ---- reads

SolicitacaoNEW LeSolicitacao(int idArquivo);
ArquivoPAG LePAG(int idArquivo);
// The PAG file's titles in the order of their keys, and the greatest batch of all titles.
QList<TituloPAG> TitulosDoPAG(int idArquivo, int *maiorLote);

} // namespace seguradoras
