#pragma once
// The base of the top-up sale windows (RV form-post, RV REST, RedeTrel): the sale fields they share, the
// attendant's totals panel, the closing of a window that may not open (no store, no unit, blocked hours),
// Esc, Enter in the number and the Ctrl+1.. shortcuts of its links, and the list dialogs opened from them.
#include "core/frmSimples.h"
#include "core/ui/ExibicaoModal.h"
#include "counterline/telas/PecasRecarga.h"

#include <QList>

#include <functional>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmVendaRecargaPAI : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmVendaRecargaPAI(QWidget *parent);

    util::Dinheiro vlMinimo, TotRecarga;
    QComboBox *cbbOperadora = nullptr, *cbbValor = nullptr;
    QLineEdit *edtNumero = nullptr;
    QPushButton *btnRecarga = nullptr;
    QLabel *lblOI = nullptr, *lblTIM = nullptr, *lblCLARO = nullptr, *lblVIVO = nullptr, *lblOUTROS = nullptr, *lblTotal = nullptr;
    // The RV windows' "Informar Por" and the caption of the number.
    QLabel *lblDescricao = nullptr;
    QGroupBox *rgTipo = nullptr;
    QRadioButton *rbCodigo = nullptr, *rbCPF = nullptr;

protected:
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    // Shows the window unless it is closing: PreparaJanela runs as PreparaAoMostrar says, the blocked hours
    // read before it.
    void FormShow() override;
    // What the window loads when it shows (the store's access, the operators and values).
    virtual void PreparaJanela() {}

    // The "Recarga" group of the RV windows: the sale fields in rows 0..2 of its grid and the number's
    // caption at row 3, kept in the window's members; the caller places the number and what follows.
    QGroupBox *GrupoDaVendaRV();
    // The totals panel (with "OUTROS" when asked), its labels kept in the window's members.
    QGroupBox *PainelDeTotais(bool comOutros);
    // The links row under the window, added to `v`, one button a link kept in `*botao`; Ctrl+1, Ctrl+2...
    // run them in order.
    struct TLink {
        QPushButton **botao;
        const char *nome;
        QString texto;
        std::function<void()> acao;
    };
    void LinhaDeLinks(QBoxLayout *v, const QList<TLink> &links);
    // A link button added to `linha` that runs `acao`.
    QPushButton *NovoLink(QWidget *dono, QBoxLayout *linha, const char *nome, const QString &texto, const std::function<void()> &acao);
    // "Horário bloqueado para a operação" when the user may not sell top-ups at the server's hour; true then.
    static bool HorarioBloqueado();
    // Runs the window's preparation when it shows: a failure is said and closes the window, as blocked hours
    // (`bloqueado`) do once it has run; a preparation may close it itself (FechaAoMostrar). Otherwise the
    // operator list takes the focus.
    void PreparaAoMostrar(const std::function<void()> &prepara, bool bloqueado);
    // The RV store of the branch and the user's unit: without either, says so and closes the window (true).
    bool FechaSemLojaOuUnidade(const QString &loja);
    // Closes the window while it shows; FormShow does nothing more afterwards (m_fechando).
    void FechaAoMostrar();
    // Opens a list dialog of the window modally, once `prepara` has filled its fields.
    template <class TDialogo, class F>
    void AbreDialogo(F prepara)
    {
        auto *dlg = new TDialogo(this);
        prepara(dlg);
        ExibeModal(dlg);
        delete dlg;
    }

    recargas::PainelTotaisRecarga m_totais;
    bool m_fechando = false;
    // What Ctrl+1, Ctrl+2... run; Enter in the number sends the top-up when EnviaComEnter is set.
    QList<std::function<void()>> Atalhos;
    std::function<void()> EnviaComEnter;
};
