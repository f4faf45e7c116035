/*
 * Common behaviour of the address registration windows: it adds the parent and the homologation
 * flag to the save, and puts duplicate and similar-name steps before it. Loading a row fills
 * nmCarregado, flHomologadoCarregado and idPai, which a later update compares or writes back; an
 * insert clears them. Descendants plug in through the virtual checks and through ColunaPai,
 * Homologavel and UsaSemelhantes.
 */
#include "registries/enderecos/frmCadLugarPai.h"
#include "core/Operacoes.h"
#include "registries/enderecos/Enderecos.h"
#include "registries/enderecos/frmSemelhantesPai.h"
#include "core/Local.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

TfrmCadLugarPai::TfrmCadLugarPai(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    Formulario = FormularioDados();
    EdtNome = new QLineEdit(tbsDados);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    lblAviso = new QLabel(tbsDados);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setStyleSheet(QStringLiteral("color: red"));
    lblAviso->setVisible(false);
}

QLineEdit *TfrmCadLugarPai::CampoSomenteLeitura(const char *nome)
{
    auto *e = new QLineEdit(tbsDados);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
}

void TfrmCadLugarPai::DescreveNome(const QString &coluna, const QString &rotulo)
{
    // The field made by the constructor is destroyed here, so a pointer to it, or a setting made
    // on it before this call, is lost.
    delete EdtNome;
    EdtNome = CampoTexto(coluna, rotulo);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    CampoDescrito(coluna).apara = true;
}

void TfrmCadLugarPai::ParametrosDoLugar(db::StoredProc &sp, bool homologado)
{
    // Windows that are not described get nothing from here and must add these parameters in their
    // own overrides.
    if (!Descrito())
        return;
    if (Homologavel)
        sp.addParam(QStringLiteral("flHomologado"), db::ParamDir::In, homologado);
    if (!ColunaPai.isEmpty())
        sp.addParam(ColunaPai, db::ParamDir::In, idPai);
}

void TfrmCadLugarPai::SetInsert()
{
    TfrmCad_SP::SetInsert();
    ParametrosDoLugar(SPI, Homologa);
}

void TfrmCadLugarPai::SetUpdate()
{
    TfrmCad_SP::SetUpdate();
    // Sending the loaded flag means that a user with the right does not homologate a place merely
    // by correcting its name.
    ParametrosDoLugar(SPU, flHomologadoCarregado);
}

void TfrmCadLugarPai::SetFields()
{
    TfrmCad_SP::SetFields();
    if (!Descrito() || QRY.isEmpty() || QRY.eof())
        return;
    nmCarregado = EdtNome->text().trimmed();
    if (Homologavel)
        flHomologadoCarregado = QRY.fieldByName(QStringLiteral("flHomologado")).asBoolean();
    if (!ColunaPai.isEmpty()) {
        idPai = QRY.fieldByName(ColunaPai).asInteger();
        MostraPai();
    }
}

void TfrmCadLugarPai::MostraAviso(bool mostra)
{
    lblAviso->setVisible(mostra);
    if (btnPai)
        btnPai->setEnabled(!mostra);
}

void TfrmCadLugarPai::FormShow()
{
    // The right to homologate: the granted codes only (a denial does not take it away).
    Homologa = Local->TemPermissao(op::HomologarEndereco, false);
    TfrmCad_SP::FormShow();
}

void TfrmCadLugarPai::Foco()
{
    if (Descrito()) {
        TfrmCad_SP::Foco();
        return;
    }
    EdtNome->setFocus();
    EdtNome->selectAll();
}

void TfrmCadLugarPai::tbtIncluiClick()
{
    TfrmCad_SP::tbtIncluiClick();
    // The inherited click may leave the window outside insert mode; the shown row's parent and
    // loaded values must then be kept.
    if (GetOp() != TOperacao::i)
        return;
    MostraAviso(false);
    LimpaPai();
    nmCarregado.clear();
    flHomologadoCarregado = false;
}

void TfrmCadLugarPai::tbtAlteraClick()
{
    TfrmCad_SP::tbtAlteraClick();
    if (GetOp() == TOperacao::u && TravaPaiAoAlterar)
        MostraAviso(true);
}

void TfrmCadLugarPai::tbtCancelaClick()
{
    TfrmCad_SP::tbtCancelaClick();
    MostraAviso(false);
}

// Runs ValidaAntes, the duplicate check, the similar-name question and ValidaDepois before the
// inherited save; a refusal at one of them returns with the mode unchanged, so the user can
// correct the entry.
void TfrmCadLugarPai::tbtGravaClick()
{
    const TOperacao op = GetOp();
    if (op != TOperacao::i && op != TOperacao::u)
        return;
    if (!ValidaAntes())
        return;
    const bool incluindo = op == TOperacao::i;
    if (UsaSemelhantes && TEnderecos::NomeMudou(incluindo, EdtNome->text(), nmCarregado)) {
        const QString dup = Duplicado(incluindo);
        if (!dup.isEmpty()) {
            Local->MSG_OK(dup, true);
            EdtNome->setFocus();
            return;
        }
        // The answer has three cases: a positive number is the key of the listed place to use, 0
        // goes on to save the typed name, and a negative number means closed, which saves only
        // with GravaSeSemelhanteFechado.
        const int escolhido = TfrmSemelhantesPai::Pergunta(TipoSemelhante, EdtNome->text(), PaisMostrados(), this);
        if (escolhido < 0 && !GravaSeSemelhanteFechado)
            return;   // closed without a choice: nothing saved, the mode stays
        if (escolhido > 0) {
            // A listed place is taken instead: nothing is written.
            ChaveID = escolhido;
            Operacao(TOperacao::b);
            DadosEditaveis(false);
            PGC->setCurrentIndex(0);
            AbreLista(true);
            MostraQuantidade();
            SetVisible();
            MostraAviso(false);
            // When Secundaria is set, taking a listed place also presses OK, so the user need not
            // confirm it again.
            if (Secundaria)
                btnOKClick();
            return;
        }
    }
    if (!ValidaDepois())
        return;
    TfrmCad_SP::tbtGravaClick();
    MostraAviso(false);
}
