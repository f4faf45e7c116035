#pragma once
// What the booklet launch screens share (the plans' public and preparation screens, the cemetery's): the
// services lists, the checks of a launch line's dates and file name, and the run of the lines with its two
// progress bars.
#include "billing/lancamento/ListaDeArquivos.h"
#include "core/ui/WidgetsQt.h"

#include <QString>

#include <functional>
#include <optional>

class TRadioGrupo;

namespace billing {

// The plans' branch row in line `linha` of `g`: "Filial do Contrato:", the list, "<< Filial", "Filial >>"
// and the count.
void LinhaDaFilial(QWidget *dono, QGridLayout *g, int linha, QComboBox *&filiais, QPushButton *&anterior, QPushButton *&proxima,
                   QLabel *&contador);
// "Cobrança em Domicílio" of the plans' contracts (COM, SEM, both) and "Ajustar automaticamente ao incluir".
TRadioGrupo *GrupoDeCobrancaDosContratos(QWidget *dono);
TRadioGrupo *GrupoDeAjusteAutomatico(QWidget *dono);
// The contract's anniversary month: "--SELECIONE O MÊS--", then January to December.
QComboBox *MesesDoAniversario(QWidget *dono);

// A services list (service, current and new value, active), tickable rows.
QTreeWidget *ListaDeServicosDoLancamento(QWidget *pai);
// Ticks or unticks every row.
void MarcaTodasAsLinhas(QTreeWidget *lista, bool marcar);
// Names and keys of the ticked rows, each joined with ", ".
void LinhasMarcadas(const QTreeWidget *lista, QString &nomes, QString &ids);
// A date edit (dd/mm/yyyy mask).
QLineEdit *EdicaoDeData(QWidget *pai);
// A date typed as dd/mm/yyyy; invalid when it is not one.
QDate DataDoLancamento(const QString &texto);

// Copies the error list (its header and rows, tab-separated, a row a line) to the clipboard and says so.
void CopiaErrosDaLista(const QTreeWidget *log);

// The fields every launch line has: paid month, adhesion, due dates, file name and extension.
struct TCamposDaLinha {
    QLineEdit *refPaga, *adesao, *vencIni, *vencFim, *nome, *extensao;
    bool refPagaZerada = false;          // "00/..." passes as a paid month
    QString separadorDoNome = QStringLiteral("\n");   // between the two sentences of the name's notice
};
// Checks the fields in the screen's order; the first wrong one is said and focused, and false returned.
bool ChecaCamposDaLinha(const TCamposDaLinha &c);

// The run of the launch lines: the button, the list and the two bars with their messages.
struct TPainelDoLancamento {
    QPushButton *btnLancar, *btnIncluir;
    QComboBox *cmbFiliais;
    QTreeWidget *LSV;
    QProgressBar *PGBGeral, *PGBArquivo;
    QLabel *LblMsgGeral, *LblMsgArquivo;
    int papelDoEstado;        // the item role that keeps a line's state
    int estadoDeErro;         // the state of a line that failed
    bool comPercentual;       // the messages also say how far, in percent
    bool limpaArquivoNoErro;  // a failure also clears the file's message
};
// No line: "Você deve inserir pelo menos 1 arquivo!" and false. Otherwise the button is disabled and the
// overall bar starts.
bool IniciaLancamento(const TPainelDoLancamento &p, int linhas);
// Launches every line through `lanca` (given the line and the file bar's progress), keeping each line's
// message and state; nothing returned stops the run there: the button is enabled again and `encerra` (the
// program's end after "SaveToFile e SAIR") runs. A failure is said ("ACONTECEU UM ERRO: ..."); the end says
// "Carnês lançados!".
using LancaLinha = std::function<std::optional<ResultadoDaLinha>(QTreeWidgetItem *linha, const std::function<void(int, int)> &progresso)>;
void ExecutaLancamento(const TPainelDoLancamento &p, int linhas, const LancaLinha &lanca, const std::function<void()> &encerra);

} // namespace billing
