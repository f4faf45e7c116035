#pragma once
// Small pieces the member screens of a contract share: the age the screens show, the dependant editor's
// counts (the same cycle as the contract window), and the change-log event.
#include "core/ui/WidgetsQt.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QObject;

namespace membros {

// Whole years between the birth date and `agora`, counted in 365.25-day years (a birthday may count one
// day late); -1 without a birth date.
int IdadeEmAnos(const QDate &nascimento, const QDateTime &agora);

// The dependant editor's own counts of the contract's dependants in the current two-year cycle (from the
// new adhesion, else the adhesion, in calendar years); a death on the start day is not inside it.
struct ContagemDependentes {
    int QtdDep = 0;              // ordinary dependants alive or dead after the cycle start
    int QtdAdic = 0;             // additional dependants, the dead included
    int QtdDepFalecidoCiclo = 0; // ordinary dependants who died after the cycle start
};
ContagemDependentes ContaDependentes(int idContrato);

// One change-log event (type 10, not notified, at the server's clock) of the contract.
void EventoAlteracao(int idContrato, const QString &texto, int idMotivoCancelamento = 0);

// The id of the contract the search of the contract window a page or dialog lives in shows (0 when none).
int ContratoDaJanela(const QObject *o);

// Field values as the member procedures take them.
bool TemDigito(const QString &s);
QString DataBR(const QVariant &v);            // "dd/MM/yyyy"; empty without a date
// A person's adhesions in a contract (not deleted), single services first, then by description: caption
// the service, data the adhesion's idRegistro, then adhesion and waiting-period dates and "SIM"/"NÃO" for
// single service, funeral fee and individual billing; a row still in its waiting period after `hoje` red.
void MontaAdesoesCliente(QTreeWidget *lista, int idContrato, int idPessoa, const QDate &hoje);
QVariant TextoOuNulo(const QString &s);       // trimmed; Null when empty
QVariant DataOuNula(const QString &s);        // the typed date; Null when the field holds no digit
QVariant ChaveOuNula(int id);                 // Null when not above 0
// Dates as the change descriptions compare them: "dd/mm/yyyy", or "  /  /    " without a date.
QString DataGuardadaParaComparar(const QVariant &guardada);
QString DataDigitadaParaComparar(const QString &digitada);

// The names of a person's registry choices (birth city and its state letters, marital status, profession,
// religion); empty for a choice of 0.
struct NomesDoCadastro {
    QString cidade, uf, estadoCivil, profissao, religiao;
};
NomesDoCadastro RetornaNomes(int idCidadeNascimento, int idEstadoCivil, int idProfissao, int idReligiao);

// The picker buttons of a person's registry choices: each opens its registry as a picker and, on a choice,
// stores the key and calls `depois`.
struct Escolha {
    const char *classe;   // registry screen, as registered
    int *id;
};
// Rows of a dialog's grid: a caption and its field, and optionally a second pair on the same row.
struct Grade {
    QGridLayout *g;
    QWidget *pai;
    int linha = 0;
    void adiciona(const QString &rotulo, QWidget *a, const QString &rotulo2 = {}, QWidget *b = nullptr);
};

// A field with its picker button beside it.
QWidget *ComBotao(QWidget *pai, QWidget *campo, QWidget *botao);
QPushButton *BotaoDeEscolha(QWidget *pai, const char *nome, const Escolha &escolha, const std::function<void()> &depois);

// A person's registry choices on an editor: the chosen ids and, for each, a read-only text beside its
// picker (the birth city with its state letters, marital status, profession, religion). The dependant
// editors take them as they are.
struct CamposDoCadastro {
    int idEstadoCivil = 0, idProfissao = 0, idCidadeNascimento = 0, idReligiao = 0;
    QLineEdit *EdtCidadeNascimento = nullptr, *EdtSgEstadoNascimento = nullptr, *EdtEstadoCivil = nullptr,
              *EdtProfissao = nullptr, *EdtReligiao = nullptr;
    QPushButton *BtnCidadeNascimento = nullptr, *BtnEstadoCivil = nullptr, *BtnProfissao = nullptr,
                *BtnReligiao = nullptr;

    // Creates the texts and pickers on `pai`; after a choice `depois` runs.
    void CriaCamposDoCadastro(QWidget *pai, const std::function<void()> &depois);
    // The rows "Local do Nascimento" with "Estado", "Estado Civil" with "Profissão", and "Religião".
    void AdicionaCamposDoCadastro(Grade &grade);
    // Shows the names of the chosen ids.
    void MostraNomesDoCadastro();
};

} // namespace membros
