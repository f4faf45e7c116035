/*
 * Edits the group's companies: general data, head office, logo and the mail accounts with their
 * passwords. MontaQry builds the query for the list or for one record, SetFields copies its row
 * into the widgets, and Dados gathers them again for SetInsert and SetUpdate, which save through
 * CadastroEmpresa. Passwords travel one way only: the query brings flags telling whether one is
 * stored, and a field left empty keeps it. ChaveID, idLogomarca and idEnderecoMatriz hold values
 * between loading and saving that the widgets do not carry.
 */
#include "registries/empresas/frmCadEmpresa.h"
#include "core/Seletor.h"
#include "registries/empresas/Imagem.h"
#include "registries/comum/Rotinas.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

QV_REGISTRA_TELA(TfrmCadEmpresa);

// Builds the three password fields alike. The placeholder is just a hint and is not part of
// text(), so an untouched field reads as empty; SetFields replaces it once a company is loaded.
static QLineEdit *senhaEdit(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(150);
    e->setPlaceholderText(QStringLiteral("deixe em branco para manter a senha gravada"));
    return e;
}

TfrmCadEmpresa::TfrmCadEmpresa(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("nmRazaoSocial"), QStringLiteral("Razão Social"), 250);
    AdicionaColunaGrade(QStringLiteral("nmFantasia"), QStringLiteral("Nome Fantasia"), 250);
    AdicionaColunaGrade(QStringLiteral("cdCNPJBasico"), QStringLiteral("CNPJ Básico"), 100);
    AdicionaColunaGrade(QStringLiteral("flDesativado"), QStringLiteral("Desativada"), 80, TBooleanColumn);
    DefineTabela(QStringLiteral("tbgEmpresa"), QStringLiteral("idEmpresa"));
    // Only users granted the screen's code edit the companies (their mail passwords included).
    BaseExecutaProcs = false;   // the company is written by CadastroEmpresa
    // The order matters: MontaQry and cmbLocalizaPorChange go by position, 0 for the legal name, 1
    // for the trade name and 2 for the CNPJ.
    cmbLocalizaPor->addItems({QStringLiteral("Razão Social"), QStringLiteral("Nome Fantasia"), QStringLiteral("CNPJ Básico")});
    chkAtivas = new QCheckBox(QStringLiteral("Somente Ativas"), PNL);
    // Set before the signal is connected further down, so ticking it here does not load the list
    // while the window is still being built.
    chkAtivas->setChecked(true);
    // Relies on the base form having laid out PNL with a QHBoxLayout; static_cast does not verify
    // it at run time.
    static_cast<QHBoxLayout *>(PNL->layout())->addWidget(chkAtivas);

    // The general data and the mail settings side by side, so the page fits a notebook's screen.
    auto *v = new QHBoxLayout(tbsDados);
    auto *gerais = new QGroupBox(QStringLiteral("Dados Gerais"), tbsDados);
    auto *f = new QFormLayout(gerais);
    edtRazaoSocial = new QLineEdit(gerais);
    edtRazaoSocial->setMaxLength(250);
    edtNomeFantasia = new QLineEdit(gerais);
    edtNomeFantasia->setMaxLength(250);
    edtCNPJBasico = new QLineEdit(gerais);
    // With this mask an empty field still returns its dots from text(), which is why Dados looks
    // for digits instead of testing for an empty text.
    edtCNPJBasico->setInputMask(QStringLiteral("99.999.999;_"));
    edtNomePlano = new QLineEdit(gerais);
    edtNomePlano->setMaxLength(50);
    edtCodEmpresaTrevalto = new QSpinBox(gerais);
    // 0 stands for no code; Parametros turns it into null.
    edtCodEmpresaTrevalto->setRange(0, 999999999);
    chkDesativada = new QCheckBox(QStringLiteral("Desativada"), gerais);
    chkTrevalto = new QCheckBox(QStringLiteral("Exibir no Dorvik/Trevalto"), gerais);
    CmbLogomarca = new QComboBox(gerais);
    CmbLogomarca->setIconSize(QSize(240, 80));
    f->addRow(QStringLiteral("Razão Social"), edtRazaoSocial);
    f->addRow(QStringLiteral("Nome Fantasia"), edtNomeFantasia);
    f->addRow(QStringLiteral("CNPJ Básico"), edtCNPJBasico);
    f->addRow(QStringLiteral("Nome do Plano"), edtNomePlano);
    f->addRow(QStringLiteral("Cód Empresa Trevalto"), edtCodEmpresaTrevalto);
    f->addRow(chkDesativada);
    f->addRow(chkTrevalto);
    f->addRow(QStringLiteral("Logomarca da Empresa"), CmbLogomarca);
    auto *matriz = new QGroupBox(QStringLiteral("Dados da Matriz"), gerais);
    auto *fm = new QFormLayout(matriz);
    edtCNPJMatriz = new QLineEdit(matriz);
    edtCNPJMatriz->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    auto *linhaEnd = new QHBoxLayout;
    edtEndereco = new QLineEdit(matriz);
    // Read-only because the id behind the address is what gets saved; free typing would let the
    // text and the id disagree.
    edtEndereco->setReadOnly(true);
    btnEndereco = new QToolButton(matriz);
    btnEndereco->setText(QStringLiteral("..."));
    btnEndereco->setToolTip(QStringLiteral("Pesquisar..."));
    linhaEnd->addWidget(edtEndereco, 1);
    linhaEnd->addWidget(btnEndereco);
    edtNumero = new QLineEdit(matriz);
    edtNumero->setMaxLength(5);
    fm->addRow(QStringLiteral("CNPJ"), edtCNPJMatriz);
    fm->addRow(QStringLiteral("Endereço"), linhaEnd);
    fm->addRow(QStringLiteral("Número"), edtNumero);
    f->addRow(matriz);
    v->addWidget(gerais, 0, Qt::AlignTop);

    auto *mail = new QGroupBox(QStringLiteral("Configuração de Envio de E-mail"), tbsDados);
    auto *fe = new QFormLayout(mail);
    edtPorta = new QLineEdit(mail);
    edtPorta->setMaxLength(50);
    edtHost = new QLineEdit(mail);
    edtHost->setMaxLength(100);
    edtEmail = new QLineEdit(mail);
    edtEmail->setMaxLength(50);
    edtSenha = senhaEdit(mail);
    edtEmailPosVenda = new QLineEdit(mail);
    edtEmailPosVenda->setMaxLength(50);
    edtSenhaPosVenda = senhaEdit(mail);
    edtEmailAssinatura = new QLineEdit(mail);
    edtEmailAssinatura->setMaxLength(50);
    edtSenhaAssinatura = senhaEdit(mail);
    fe->addRow(QStringLiteral("Porta do Serviço de E-mail"), edtPorta);
    fe->addRow(QStringLiteral("Servidor do Serviço de E-mail ( Host )"), edtHost);
    fe->addRow(QStringLiteral("E-mail Pagamentos"), edtEmail);
    fe->addRow(QStringLiteral("Senha do E-mail Pagamentos"), edtSenha);
    fe->addRow(QStringLiteral("E-mail Pós Venda"), edtEmailPosVenda);
    fe->addRow(QStringLiteral("Senha do E-mail Pós Venda"), edtSenhaPosVenda);
    fe->addRow(QStringLiteral("E-mail Assinatura"), edtEmailAssinatura);
    fe->addRow(QStringLiteral("Senha do E-mail Assinatura"), edtSenhaAssinatura);
    v->addWidget(mail, 0, Qt::AlignTop);
    v->addStretch(1);

    SPD.setProcName(QStringLiteral("SPDtbgEmpresa"));
    // The parameters are declared once here, and SetDelete only fills in the key.
    SPD.addParam(QStringLiteral("idEmpresa")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);

    // The signals are connected after the widgets exist and the search combo has its items, so
    // none of the handlers runs during the setup above.
    connect(chkAtivas, &QCheckBox::toggled, this, [this] { AbreLista(false); SetVisible(); });
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, [this] { cmbLocalizaPorChange(); });
    connect(btnEndereco, &QToolButton::clicked, this, [this] { edtEnderecoRightButtonClick(); });
    // Enter in the address field opens the same picker as the button.
    connect(edtEndereco, &QLineEdit::returnPressed, this, [this] { edtEnderecoRightButtonClick(); });
    MontaLogomarcas();
}

void TfrmCadEmpresa::MontaLogomarcas()
{
    // Emptied first so that calling this again does not repeat the items. The fixed first item has
    // key 0, which Parametros receives as no logo.
    CmbLogomarca->clear();
    CmbLogomarca->addItem(QStringLiteral("Sem Logomarca definida"), 0);
    db::Query q;
    // The table also serves other pictures, so those offered as logos are chosen by a description
    // that starts with "Logo".
    q.setSQL(QStringLiteral("select idImagem, imagem2 from tbgImagem where imagem2 is not null and dsImagem like 'Logo%'"
                            " order by dsImagem"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // every kind of picture is shown, not only JPEG; undecodable ones are left out
        const QImage img = Imagem::Decodifica(q.fieldByName(QStringLiteral("imagem2")).value().toByteArray());
        if (img.isNull())
            continue;
        // The picture is fitted into 240 x 80 without distortion: 600 x 100 becomes 240 x 40. The
        // item has no text, so its key in the item data is what identifies it.
        CmbLogomarca->addItem(QIcon(QPixmap::fromImage(img.scaled(240, 80, Qt::KeepAspectRatio))), QString(),
                              q.fieldByName(QStringLiteral("idImagem")).asInteger());
    }
}

void TfrmCadEmpresa::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    // Drops the bindings of the previous query, since :id and :texto appear only in some of the
    // variants built below.
    QRY.clearParams();
    // The password columns are deliberately absent; the view G tells whether each one is stored.
    // The address uses a left join so that companies without one still appear. "where 1 = 1" lets
    // each condition below start with "and".
    QRY.setSQL(QStringLiteral("select E.idEmpresa, E.nmRazaoSocial, E.nmFantasia, E.nmPlano, E.cdCNPJBasico, E.idLogomarca,"
                              " E.idImagemLogomarca, E.flDesativado, E.dsPorta, E.dsHost, E.dsEmail, E.dsEmailPosVenda,"
                              " E.dsEmailAssinatura, E.flTrevalto, E.idEmpresaTrevalto, E.idEnderecoMatriz, E.cdCNPJMatriz,"
                              " E.nnEnderecoMatriz, G.flSenha, G.flSenhaPosVenda, G.flSenhaAssinatura,"
                              " V.nmLogradouro || ', ' || V.nmBairro || ', ' || V.nmCidadeUF as nmEnderecoMatriz"
                              " from tbgEmpresa E join vwEmpresaSenhaGravada G on G.idEmpresa = E.idEmpresa"
                              " left join vwEndereco V on V.idLogradouro = E.idEnderecoMatriz"
                              " where 1 = 1"));
    // Narrows to one company when its fields are to be shown. After an insert this works because
    // SetInsert has put the new key in ChaveID.
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and E.idEmpresa = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    if (chkAtivas->isChecked())
        QRY.addSQL(QStringLiteral(" and E.flDesativado = false"));
    const QString texto = EdtTextoLocaliza->text().trimmed();
    // The search text applies to the list operation alone, so leftover text cannot hide the record
    // being edited.
    if (op == TOperacao::l && !texto.isEmpty()) {
        // The names match anywhere in the text, ignoring case, while the CNPJ must be equal. The
        // default branch also covers a combo with nothing selected.
        switch (cmbLocalizaPor->currentIndex()) {
        case 1: QRY.addSQL(QStringLiteral(" and E.nmFantasia ilike '%' || :texto || '%'")); break;
        case 2: QRY.addSQL(QStringLiteral(" and E.cdCNPJBasico = :texto")); break;
        default: QRY.addSQL(QStringLiteral(" and E.nmRazaoSocial ilike '%' || :texto || '%'")); break;
        }
        // The CNPJ is bound with its dots, the form Dados saves, and needs no escaping because it
        // is compared with "=". The names end up inside an ilike pattern and so go through
        // db::EscapaLike.
        QRY.bind(QStringLiteral("texto"), cmbLocalizaPor->currentIndex() == 2 ? EdtTextoLocaliza->text() : db::EscapaLike(texto));
    }
    QRY.addSQL(QStringLiteral(" order by E.nmRazaoSocial, E.nmFantasia"));
    // The list operation brings every match; the others stop at 100 rows.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 100"));
}

TEmpresaDados TfrmCadEmpresa::Dados() const
{
    TEmpresaDados d;
    // On an insert ChaveID may still hold the company shown before, and sending it would make
    // CadastroEmpresa::Parametros choose the update.
    d.idEmpresa = GetOp() == TOperacao::i ? 0 : ChaveID;
    d.nmRazaoSocial = edtRazaoSocial->text();
    d.nmFantasia = edtNomeFantasia->text();
    d.nmPlano = edtNomePlano->text();
    // Kept with its dots when digits were typed. An untouched mask yields "..", which has no
    // digits and is sent as an empty text.
    d.cdCNPJBasico = util::RetornaNumeros(edtCNPJBasico->text()).isEmpty() ? QString() : edtCNPJBasico->text();
    // Has no widget; it returns the value SetFields loaded, so that an update does not erase it.
    d.idLogomarca = idLogomarca;
    d.idImagemLogomarca = ui::CbbChaveEscolhida(CmbLogomarca);
    d.flDesativado = chkDesativada->isChecked();
    d.flTrevalto = chkTrevalto->isChecked();
    d.dsPorta = edtPorta->text();
    d.dsHost = edtHost->text();
    d.dsEmail = edtEmail->text();
    // Empty here means unchanged, as the three password fields never show what is stored.
    d.dsSenha = edtSenha->text();
    d.dsEmailPosVenda = edtEmailPosVenda->text();
    d.dsSenhaPosVenda = edtSenhaPosVenda->text();
    d.dsEmailAssinatura = edtEmailAssinatura->text();
    d.dsSenhaAssinatura = edtSenhaAssinatura->text();
    d.idEmpresaTrevalto = edtCodEmpresaTrevalto->value();
    d.idEnderecoMatriz = idEnderecoMatriz;
    // The mask's punctuation may go along, since Parametros keeps just the digits.
    d.cdCNPJMatriz = edtCNPJMatriz->text();
    d.nnEnderecoMatriz = edtNumero->text();
    return d;
}

void TfrmCadEmpresa::SetInsert()
{
    TEmpresaDados d = Dados();
    // The new key goes into ChaveID so that reloading or deleting afterwards addresses the company
    // just created.
    ChaveID = CadastroEmpresa::Grava(Local->Ini.get(), d);
}

void TfrmCadEmpresa::SetUpdate()
{
    TEmpresaDados d = Dados();
    // The returned key is ignored because an update does not change it.
    CadastroEmpresa::Grava(Local->Ini.get(), d);
}

void TfrmCadEmpresa::SetDelete()
{
    SPD.setParam(QStringLiteral("idEmpresa"), ChaveID);
    SPD.execProc();
}

void TfrmCadEmpresa::SetFields()
{
    // Without a row the widgets and ids stay as they were.
    if (QRY.isEmpty())
        return;
    // Trims each text so that padding stored in the column does not reach the fields.
    auto s = [this](const char *c) { return QRY.fieldByName(QLatin1String(c)).asString().trimmed(); };
    ChaveID = QRY.fieldByName(QStringLiteral("idEmpresa")).asInteger();
    edtRazaoSocial->setText(s("nmRazaoSocial"));
    edtNomeFantasia->setText(s("nmFantasia"));
    edtCNPJBasico->setText(s("cdCNPJBasico"));
    edtNomePlano->setText(s("nmPlano"));
    chkDesativada->setChecked(QRY.fieldByName(QStringLiteral("flDesativado")).asBoolean());
    chkTrevalto->setChecked(QRY.fieldByName(QStringLiteral("flTrevalto")).asBoolean());
    edtPorta->setText(s("dsPorta"));
    edtHost->setText(s("dsHost"));
    edtEmail->setText(s("dsEmail"));
    edtEmailPosVenda->setText(s("dsEmailPosVenda"));
    edtEmailAssinatura->setText(s("dsEmailAssinatura"));
    // passwords never come back to the screen: the field only tells that one is stored
    const QString gravada = CadastroEmpresa::TextoSenhaGravada;
    // Clearing matters when moving between companies: a password typed for the previous one would
    // otherwise be saved to this one.
    edtSenha->clear();
    // The notice goes in the placeholder and not in the text, otherwise Dados would read it as a
    // new password and overwrite the stored one.
    edtSenha->setPlaceholderText(QRY.fieldByName(QStringLiteral("flSenha")).asBoolean() ? gravada : QString());
    edtSenhaPosVenda->clear();
    edtSenhaPosVenda->setPlaceholderText(QRY.fieldByName(QStringLiteral("flSenhaPosVenda")).asBoolean() ? gravada : QString());
    edtSenhaAssinatura->clear();
    edtSenhaAssinatura->setPlaceholderText(QRY.fieldByName(QStringLiteral("flSenhaAssinatura")).asBoolean() ? gravada : QString());
    // The id and the address text shown below come from the same row and must change together.
    idEnderecoMatriz = QRY.fieldByName(QStringLiteral("idEnderecoMatriz")).asInteger();
    edtCNPJMatriz->setText(s("cdCNPJMatriz"));
    edtNumero->setText(s("nnEnderecoMatriz"));
    edtEndereco->setText(s("nmEnderecoMatriz"));
    // Remembered here only to be handed back by Dados.
    idLogomarca = QRY.fieldByName(QStringLiteral("idLogomarca")).asInteger();
    edtCodEmpresaTrevalto->setValue(QRY.fieldByName(QStringLiteral("idEmpresaTrevalto")).asInteger());
    ui::PosicionaCbb(CmbLogomarca, QRY.fieldByName(QStringLiteral("idImagemLogomarca")).asInteger());
}

void TfrmCadEmpresa::Foco() { edtRazaoSocial->setFocus(); }

void TfrmCadEmpresa::tbtIncluiClick()
{
    TfrmCad_SP::tbtIncluiClick();
    // These two have no widget, so they are reset by hand; a leftover idEnderecoMatriz would give
    // the new company the address of the one shown before.
    idEnderecoMatriz = 0;
    idLogomarca = 0;
}

void TfrmCadEmpresa::cmbLocalizaPorChange()
{
    // The mask makes a typed CNPJ take the dotted form MontaQry compares. An empty mask removes it
    // again so names can be typed freely.
    EdtTextoLocaliza->setInputMask(cmbLocalizaPor->currentIndex() == 2 ? QStringLiteral("99.999.999;_") : QString());
}

void TfrmCadEmpresa::edtEnderecoRightButtonClick()
{
    const int id = AbreSeletor(QStringLiteral("TfrmCadLogradouro"), this, Consulta);
    // When nothing was picked, the current address and its id are left alone.
    if (id <= 0)
        return;
    // The id is what gets saved; the text read next is for display. It is fetched again from
    // vwEndereco because the picker returns nothing but the id.
    idEnderecoMatriz = id;
    edtEndereco->setText(Local->Volte(QStringLiteral("select trim(nmLogradouro) || ', ' || trim(nmBairro) || ', '"
                                                     " || trim(nmCidade) || ' - ' || trim(sgEstado) as t"
                                                     " from vwEndereco where idLogradouro = :id"),
                                      QStringLiteral("t"), QVariantMap{{QStringLiteral("id"), id}}, QString())
                             .toString());
}
