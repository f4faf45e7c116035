// The address change screen: search, the cascading lists mirrored to billing, and the save of both
// addresses in one transaction.
#include "tests/contracts/paginas/FixturePaginas.h"
#include "contracts/form/dialogos/frmAtualizarEnderecoContrato.h"
#include "core/ui/Listas.h"
#include "registries/enderecos/frmCadLogradouro.h"
#include "tests/support/Modal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>

using testsupport::PaginasContrato;

// Works the address screen as a user would and compares the lists on screen with what cntContrato
// holds afterwards. The fixture places the contract in Bahia, with a second chain of places in São
// Paulo to move it to. A test locates the contract first, then chooses from state down to street,
// since each list depends on the one above, and then saves. Residence choices carry over to
// billing, while billing choices leave the residence alone. The four stored columns, read back
// together, show whether a save took effect whole or not at all.
class EnderecoContrato : public PaginasContrato {
protected:
    void SetUp() override
    {
        PaginasContrato::SetUp();
        // Street 933 leads up through district 922 and city 912 to state 902. Streets 931 and 932
        // share district 921, so residence and billing can differ in the last list alone.
        sql(QString::fromUtf8(R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) values (901, 'São Paulo', 'SP'), (902, 'Bahia', 'BA');
insert into tbgCidade (idCidade, nmCidade, idEstado) values (911, 'CAMPINAS', 901), (912, 'SALVADOR', 902),
    (913, 'FEIRA DE SANTANA', 902);
insert into tbgBairro (idBairro, nmBairro, idCidade) values (921, 'CENTRO', 911), (922, 'BARRA', 912);
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values
    (931, 'RUA A', '13010-000', 921), (932, 'RUA B', '13010-001', 921), (933, 'AV OCEANICA', '40140-000', 922);
insert into tbgFilial (idFilial, nmFilial) values (801, 'FILIAL CENTRO');
update cntContrato set idLogradouroReside = 933, idLogradouroCobra = 933, nnEnderecoReside = '20', nnEnderecoCobra = '20',
       idFilial = 801, dsObservacao = 'Rua B, 45 - Centro - Campinas' where idContrato = 501;
)"));
        entraComo(9001, QStringLiteral("atendente"), {109000041});
        // Built after the data and the login, so whatever the form reads on creation or on show is
        // already in place.
        f = std::make_unique<TfrmAtualizarEnderecoContrato>();
        f->show();
    }
    void localiza(const QString &cd)
    {
        f->EdtLocaliza->setText(cd);
        f->btnLocaliza->click();
    }
    // Chooses the item of key `id` as a user would (the list's activation).
    static void escolhe(QComboBox *c, int id)
    {
        const int i = ui::CbbIndiceDoObjeto(c, id);
        // A fatal assertion leaves only this helper, not the test that called it; the missing key
        // is printed to explain the failures that follow.
        ASSERT_GE(i, 0) << id;
        c->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so the
        // signal is sent by hand to set off the cascade.
        emit c->activated(i);
    }
    // Order: residence street, billing street, residence number, billing number. Tests compare the
    // whole list or pick a position, so the order must hold.
    QVariantList enderecoSalvo()
    {
        return {ownerValue(QStringLiteral("select idLogradouroReside from cntContrato where idContrato = 501")),
                ownerValue(QStringLiteral("select idLogradouroCobra from cntContrato where idContrato = 501")),
                ownerValue(QStringLiteral("select nnEnderecoReside from cntContrato where idContrato = 501")),
                ownerValue(QStringLiteral("select nnEnderecoCobra from cntContrato where idContrato = 501"))};
    }
    // Declared before the form, so it is already recording when SetUp builds the form and is
    // destroyed only after it.
    testsupport::MessageRecorder msgs;
    std::unique_ptr<TfrmAtualizarEnderecoContrato> f;
};

TEST_F(EnderecoContrato, LocalizaEMostraOContrato)
{
    localiza(QStringLiteral("  "));
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o número do Contrato!"));
    localiza(QStringLiteral("1002"));   // its streets are not registered
    EXPECT_EQ(msgs.last(), QStringLiteral("Nenhum Contrato foi localizado!"));
    // A failed search also clears the box and puts the contract label back to zeros.
    EXPECT_TRUE(f->EdtLocaliza->text().isEmpty());
    EXPECT_EQ(f->lblContrato->text(), QStringLiteral("00000000"));

    // Text that is not a number ends in the ordinary "not found" message.
    localiza(QStringLiteral("abc"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Nenhum Contrato foi localizado!"));
    localiza(QStringLiteral("0001001"));   // the number as typed, leading zeros and all
    EXPECT_EQ(f->lblContrato->text(), QStringLiteral("1001"));
    EXPECT_EQ(f->lblTitular->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(f->lblFilial->text(), QStringLiteral("FILIAL CENTRO"));
    EXPECT_EQ(f->lblObservacao->text(), QStringLiteral("Rua B, 45 - Centro - Campinas"));
    // Only the street is stored in the contract; the state is reached from it, 933 to 922 to 912
    // to 902, which is BA.
    EXPECT_EQ(f->Reside.cmbEstado->currentText(), QStringLiteral("BA"));
    EXPECT_EQ(f->Reside.cmbLogradouro->currentText(), QStringLiteral("AV OCEANICA"));
    EXPECT_EQ(f->Cobra.edtCEP->text(), QStringLiteral("40140-000"));
    EXPECT_EQ(f->Reside.edtNumero->text(), QStringLiteral("20"));
}

TEST_F(EnderecoContrato, ResidenciaEscolhidaNasListasValeParaAsDuasESalva)
{
    localiza(QStringLiteral("1001"));
    escolhe(f->Reside.cmbEstado, 901);
    EXPECT_EQ(f->Cobra.cmbEstado->currentText(), QStringLiteral("SP"));
    escolhe(f->Reside.cmbCidade, 911);
    escolhe(f->Reside.cmbBairro, 921);
    escolhe(f->Reside.cmbLogradouro, 932);
    EXPECT_EQ(f->Cobra.cmbLogradouro->currentText(), QStringLiteral("RUA B"));
    EXPECT_EQ(f->idLogradouroReside, 932);
    EXPECT_EQ(f->idLogradouroCobra, 932);
    EXPECT_EQ(f->Reside.edtCEP->text(), QStringLiteral("13010-001"));
    // The box is emptied and the digits then arrive as key events, as if typed, to check that
    // billing follows the typing.
    f->Reside.edtNumero->setText(QString());
    for (const QChar ch : QStringLiteral("45")) {
        // Qt's digit keys are consecutive, so '4' gives Key_0 + 4, which is Key_4. The text
        // argument is what the line edit inserts.
        QKeyEvent k(QEvent::KeyPress, Qt::Key_0 + ch.digitValue(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(f->Reside.edtNumero, &k);
    }
    EXPECT_EQ(f->Cobra.edtNumero->text(), QStringLiteral("45"));

    // No answer is queued for the confirmation, and the save goes ahead.
    f->btnSalvarEndereco->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Endereço alterado com sucesso!"));
    EXPECT_EQ(enderecoSalvo(), (QVariantList{932, 932, QStringLiteral("45"), QStringLiteral("45")}));
}

TEST_F(EnderecoContrato, FalhaNaCobrancaDesfazAResidencia)
{
    localiza(QStringLiteral("1001"));
    escolhe(f->Reside.cmbEstado, 901);
    escolhe(f->Reside.cmbCidade, 911);
    escolhe(f->Reside.cmbBairro, 921);
    escolhe(f->Reside.cmbLogradouro, 931);
    // The district was already mirrored from the residence, so only the billing street needs
    // choosing, and the two writes now carry different streets.
    escolhe(f->Cobra.cmbLogradouro, 932);
    f->Reside.edtNumero->setText(QStringLiteral("99"));
    // The billing street disappears before the save: the residence written first is taken back.
    sql(QStringLiteral("delete from tbgLogradouro where idLogradouro = 932"));
    f->btnSalvarEndereco->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Erro ao gravar as informações!"));
    // The residence would read 931 and "99" had its write survived; all four old values show that
    // the pair was undone.
    EXPECT_EQ(enderecoSalvo(), (QVariantList{933, 933, QStringLiteral("20"), QStringLiteral("20")}));
    // What was typed stays on screen after the failure, so the user does not lose it.
    EXPECT_EQ(f->Reside.edtNumero->text(), QStringLiteral("99"));
}

TEST_F(EnderecoContrato, SalvarExigeOsDoisLogradourosEConfirmacao)
{
    // With no contract located there is no street at all, and the residence is the first one
    // demanded.
    f->btnSalvarEndereco->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ERRO: É obrigatório a escolha de um Logradouro de residência."));
    localiza(QStringLiteral("1001"));
    // A new billing state drops the billing street chosen under the old one, while the residence
    // keeps its own; hence the message names billing.
    escolhe(f->Cobra.cmbEstado, 901);
    f->btnSalvarEndereco->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ERRO: É obrigatório a escolha de um Logradouro de cobrança."));
    escolhe(f->Cobra.cmbCidade, 911);
    escolhe(f->Cobra.cmbBairro, 921);
    escolhe(f->Cobra.cmbLogradouro, 931);
    msgs.answers = {mrNo};
    f->btnSalvarEndereco->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Deseja salvar o novo endereço informado?"));
    // Position 1 is the billing street: still 933, although 931 is chosen on screen.
    EXPECT_EQ(enderecoSalvo()[1], QVariant(933));
}

// The street registry opens as the contract's picker: streets are not altered there, and the residence
// runs the registry's contract-entry checks; cancelling it changes nothing.
TEST_F(EnderecoContrato, CadastroDeLogradouroComoSeletorDoContrato)
{
    localiza(QStringLiteral("1001"));
    for (bool reside : {true, false}) {
        // The checks sit inside the handler and would be skipped unnoticed if no picker opened;
        // this flag makes that case fail.
        bool aberto = false;
        testsupport::NoSeletor<TfrmCadLogradouro>([&](TfrmCadLogradouro *l) {
            aberto = true;
            EXPECT_FALSE(l->Altera);
            EXPECT_EQ(l->isCadastroContrato, reside);
        });
        (reside ? f->Reside : f->Cobra).btnLogradouro->click();
        EXPECT_TRUE(aberto);
    }
    EXPECT_EQ(f->Reside.cmbLogradouro->currentText(), QStringLiteral("AV OCEANICA"));
}
