#pragma once
#include <QString>
#include <QVariant>
#include <functional>

class QAbstractButton;
class QColor;
class QLabel;
class QObject;
class QTreeWidget;
class QWidget;

// What the areas around the contract window (status, billing, cards, members) may reach of it. The
// window implements it; nobody below the window includes the window or its pages.
namespace contrato {

// The detail pages the areas work on.
enum class PaginaJanela { Outra, DadosContrato, Servicos, Dependentes, Faturas, Outros, HistoricoCobranca };

// The window's buttons the areas connect to (null when the window has none).
enum class BotaoJanela {
    CancelarContrato, AtivarContrato, SuspenderContrato, DesativarContrato,   // page "Outros"
    AtivaBaixaPlanoFuncionario, DesativaPlanoFuncionario, ReenviarTelemedicina,
    GerarBoletos, CancelarBoletos, CancelaDebitoAutomatico, CancelaRecorrencia, // invoice page
    FaturaAdesao,                                                              // services page
    Recibo, HistoricoFatura, Cartao                                            // toolbar
};

// The contract as the window shows it now (texts as typed).
struct ContratoNaJanela {
    int idContrato = 0;               // the contract the window holds (0: none)
    QString cdContrato;               // the number field
    QString dtAdesao;                 // the adhesion field
    QString dtInicioCiclo, dtFimCiclo;
    int idLogradouroCobra = 0;        // the billing street chosen
    QString nnEnderecoCobra;          // the billing number field
    QString nmTitular;                // the header's holder
    QString nmPessoaFisica;           // the holder's name field of the natural-person page
    bool titularPessoaJuridica = false; // the holder page in front is the legal-person one
    QString emailTitular;             // the e-mail of the holder page in front (natural person first)
    QString cdCPF;                    // the document the window keeps for the holder
    bool incluindo = false;           // a new contract is being typed
    bool naoAltera = false;           // the user may not alter the contract shown
    bool titularFalecido = false;     // the holder's death-date field holds a date
    int idMotivoCancelamento = 0;     // the cancellation reason of the contract shown (0: none)
    bool naoExibeNoRelatorioG36 = false; // the box "not shown in the G36 report" ticked
};

class JanelaContrato {
public:
    virtual ~JanelaContrato() = default;

    // The window itself, as parent of dialogs and menus.
    virtual QWidget *Widget() = 0;
    virtual ContratoNaJanela Mostrado() const = 0;
    // A column of the contract row the search lists; null when none is listed.
    virtual QVariant ValorListado(const QString &campo) const = 0;
    bool TemContratoListado() const { return ValorListado(QStringLiteral("idContrato")).isValid(); }

    // The status list: the chosen status id, and showing one (list and header).
    virtual int StatusEscolhido() const = 0;
    virtual void MostraStatus(int idStatus) = 0;
    virtual void DefineMotivoCancelamento(int idMotivoCancelamento) = 0;
    // The header's background (the remission paints it).
    virtual void PintaCabecalho(const QColor &cor) = 0;
    // The remission decision the window asks when the holder's death date is shown.
    virtual void InstalaRemicao(std::function<bool()> decide) = 0;

    // The page's widget (to add controls), the one in front, and a page shown again from the database.
    virtual QWidget *Pagina(PaginaJanela p) = 0;
    virtual PaginaJanela PaginaAtual() const = 0;
    virtual void MostraPagina(PaginaJanela p) = 0;
    virtual void AtualizaPagina(PaginaJanela p) = 0;
    // Runs `f` with the page brought to front, while `contexto` lives.
    virtual void AoMudarPagina(QObject *contexto, std::function<void(PaginaJanela)> f) = 0;
    virtual QAbstractButton *Botao(BotaoJanela b) = 0;
    // The invoice list ("lsvFaturas": ticked rows, item data the invoice id).
    virtual QTreeWidget *ListaDeFaturas() = 0;
    // The label of the employee-plan switch ("SIM"/"NÃO").
    virtual QLabel *RotuloPlanoFuncionario() = 0;

    // Reads the contract shown again from the database and fills the window with it.
    virtual void RecarregaContrato() = 0;

    // The checks the window runs before boletos; each tells the user what is missing.
    virtual bool VerificaCEP() = 0;
    virtual bool VerificaCPF_CNPJ() = 0;
};

// The contract window a widget lives in (null outside one).
JanelaContrato *JanelaDe(const QObject *o);

} // namespace contrato
