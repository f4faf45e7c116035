#pragma once
// The launch-line list the booklet launch screens share: each line is one branch and set of criteria
// whose invoices go into booklet files (cntArquivoCarne). The line's object, the file extension and
// name, the automatic adjustment of the options after a line is added, the list's sorting, the cutting
// of a selection into files and the filing of each file in one transaction.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
namespace db { class Connection; }

namespace billing {

// A launch line's branch and the outcome message of its launch.
struct TObjetoArquivo {
    int idFilial = 0;
    QString Mensagem;
};

// Home collection choices, in the order of the screens' option groups.
enum CobrancaEmDomicilio { kCobrancaCom = 0, kCobrancaSem = 1, kCobrancaAmbos = 2 };

// "C", "S" or "0" for the home-collection choice, then the remittance number's text zero-filled on the
// left to two characters (a longer text keeps its first two).
QString ExtensaoDoArquivo(int cobranca, const QString &nnRemessa);
// Ids of a "1, 2, 3" column; texts that are no number are left out.
QList<int> ChavesDaColuna(const QString &texto);
// A remittance or count that fits the two characters of a file name: a whole number from 0 to 99.
bool CabeEmDoisDigitos(const QString &texto);

// Kind prefix, branch abbreviation, count and part (each two digits), "_", "." and the extension:
// BMABCD12_01.C01. Empty when the count or the part does not fit two digits; `erro` then says why.
QString NomeDoArquivoCarne(const QString &prefixo, const QString &abreviacao, int quantidade, int parte,
                           const QString &extensao, QString *erro = nullptr);

// The print shop's page limit of the public launch, as left in its field: rounded down to a multiple of
// 12, at least 12.
int PaginasDaGraficaPublico(int digitadas);

// Automatic adjustment after a line is added.
enum class AjusteAutomatico { Nenhum = 0, Todos = 1, CobrancaEmDomicilio = 2, TipoDePagamento = 3, Filial = 4 };
struct OpcoesDaLinha {
    int cobranca = 0;    // index of the home-collection choice
    int pagamento = 0;   // index of the payment-type choice
    int filial = 0;      // index of the branch in its list
    int qtdFiliais = 0;
};
// The plan screen: home collection COM/SEM/Ambos, payment BOLETO/CARNÊ.
OpcoesDaLinha AjustaOpcoesAdm(OpcoesDaLinha o, AjusteAutomatico a);
// The public screen: home collection COM/SEM/Ambos, payment BOLETO/DÉBITO/RECORRÊNCIA/QUITAÇÃO.
OpcoesDaLinha AjustaOpcoesPublico(OpcoesDaLinha o, AjusteAutomatico a);
// The cemetery screen: COM goes to SEM; SEM goes to COM on the next branch; Ambos moves the branch only.
OpcoesDaLinha AjustaOpcoesCemiterio(OpcoesDaLinha o);

// Sorting of the list: the date columns ("Adesão até", "Gerar de...", "Gerar até...") compare as dates
// (a text that is no date first), the others as text without regard to case.
bool ColunaDeData(const QString &titulo);
int ComparaCelulas(const QString &titulo, const QString &a, const QString &b);

// One invoice of a line's selection, in the selection's order (count, contract, due date).
struct FaturaSelecionada {
    QString cdContrato;
    int idFatura = 0;
    int Quantidade = 0;       // invoices of the contract (or booklet) in the range
    int AuxPaginaAtual = 0;   // part of the print shop, from 0
};
// Parts of a selection: the row's number within its count, less one, divided by
// contratosPorParte × count.
void NumeraPartes(QList<FaturaSelecionada> &linhas, int contratosPorParte);

// A booklet file to create with its invoices.
struct ArquivoAgrupado {
    QString nmArquivo;
    QString erro;             // why the file cannot be made (its name does not fit); empty when fine
    QString primeiroContrato;
    QList<QString> contratos;
    QList<int> faturas;
};
// Cuts a selection into files: a new file when the count changes, or when the part changes at a new
// contract, so that a contract is never split.
QList<ArquivoAgrupado> AgrupaEmArquivos(const QList<FaturaSelecionada> &linhas, const QString &prefixo,
                                        const QString &abreviacao, const QString &extensao);

// Outcome of a line's launch.
struct ResultadoDaLinha {
    QString Mensagem;
    int arquivos = 0;
    int faturas = 0;
    bool erro = false;
};
inline const char *const kMsgNenhumaMensalidade = "Nenhuma mensalidade foi incluída!";
inline const char *const kMsgCarnesGerados = "Carnês gerados com sucesso.";

// Creates the files and files their invoices: each file with all its invoices is one transaction (one
// call). A failure takes that file back, records "ERRO NO CONTRATO: …" and stops the line; the files
// made before it stay. `progresso` gets the invoices done so far after each file.
ResultadoDaLinha GravaArquivos(const QList<ArquivoAgrupado> &arquivos, int nnAnoCompetencia, int nnRemessa,
                               int idFilial, db::Connection *c = nullptr,
                               const std::function<void(int feitas)> &progresso = {});

// The list widget of the launch lines: lines with their object, removal with the next line selected,
// the Delete key, and (when sortable) sorting by a clicked header, remembered per list name for the
// program's run.
class TListaDeArquivos : public QObject {
    Q_OBJECT
public:
    TListaDeArquivos(QTreeWidget *lista, const QString &nomeOrdem, bool ordenavel);

    QTreeWidget *lista() const { return m_lista; }
    QTreeWidgetItem *Adiciona(const QString &legenda, const TObjetoArquivo &objeto, const QStringList &subitens);
    static TObjetoArquivo Objeto(const QTreeWidgetItem *item);
    static void DefineMensagem(QTreeWidgetItem *item, const QString &mensagem);
    // Removes the selected line; false when none is selected.
    bool ExcluiSelecionada();
    void Limpa();
    int Quantidade() const;
    // Sorts by the column: the sort column again reverses, another keeps the direction.
    void OrdenaPor(int coluna);
    int colunaOrdem() const;
    bool ordemCrescente() const;

signals:
    void alterada();

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void aplicaOrdem();
    QTreeWidget *m_lista;
    QString m_nomeOrdem;
};

} // namespace billing
